// Expected object-file bytes, spelled out from the six-byte reals worked out
// by hand so that the library's codec is not checked against itself.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace orvex::objc::test {

/// The values the expected files use, with their six-byte forms.
inline std::vector<unsigned char> real6Of(double value)
{
    static const std::map<double, std::vector<unsigned char>> kForms = {
        {0, {0x00, 0, 0, 0, 0, 0x00}},   {1, {0x81, 0, 0, 0, 0, 0x00}},  {2, {0x82, 0, 0, 0, 0, 0x00}},
        {3, {0x82, 0, 0, 0, 0, 0x40}},   {4, {0x83, 0, 0, 0, 0, 0x00}},  {5, {0x83, 0, 0, 0, 0, 0x20}},
        {10, {0x84, 0, 0, 0, 0, 0x20}},  {11, {0x84, 0, 0, 0, 0, 0x30}}, {100, {0x87, 0, 0, 0, 0, 0x48}},
        {110, {0x87, 0, 0, 0, 0, 0x5C}}, {-1, {0x81, 0, 0, 0, 0, 0x80}}, {200, {0x88, 0, 0, 0, 0, 0x48}},
    };
    auto form = kForms.find(value);
    EXPECT_NE(form, kForms.end()) << "no worked-out form for " << value;
    return form == kForms.end() ? std::vector<unsigned char>{} : form->second;
}

inline std::vector<unsigned char> bytesOf(std::initializer_list<double> values)
{
    std::vector<unsigned char> bytes;
    for (double value : values) {
        const std::vector<unsigned char> form = real6Of(value);
        bytes.insert(bytes.end(), form.begin(), form.end());
    }
    return bytes;
}

inline std::vector<unsigned char> joined(std::initializer_list<std::vector<unsigned char>> parts)
{
    std::vector<unsigned char> bytes;
    for (const auto& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

/// The worked example: a square of side 100 in the plane z = 0 ...
inline const std::vector<std::string>& squareSource()
{
    static const std::vector<std::string> kLines = {
        "* a square and two copies of it",
        "SIMPLEOBJECT SQUARE +",
        "POINT 1 0 0 0 +",
        "POINT 2 100 0 0 +",
        "POINT 3 100 100 0 +",
        "POINT 4 0 100 0 +",
        "LINE 1 2 +",
        "LINE 2 3 +",
        "LINE 3 4 +",
        "LINE 4 1 +",
        "END-OBJECT",
        "COMPLEXOBJECT TWO +",
        "CHILD SQUARE +",
        "CHILD SQUARE AT 0 0 100 +",
        "END-OBJECT",
    };
    return kLines;
}

/// ... whose block lists the points by index and the lines newest first ...
inline std::vector<unsigned char> squareBlock(double z)
{
    return bytesOf({4, 0, 0, z, 100, 0, z, 100, 100, z, 0, 100, z, 4, 4, 1, 3, 4, 2, 3, 1, 2});
}

inline std::vector<unsigned char> squareFile() { return squareBlock(0); }

/// ... and a complex object of two copies, the copy named last first.
inline std::vector<unsigned char> twoFile() { return joined({bytesOf({2}), squareBlock(100), squareBlock(0)}); }

}  // namespace orvex::objc::test
