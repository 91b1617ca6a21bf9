// The names ormi is started with, as a shell and as a desktop launcher give them.
#include "ide/launch_arguments.h"

#include <gtest/gtest.h>

namespace orvex::ide {
namespace {

// Only a file URI is turned into a path. The scheme may be in capitals, and the host is empty or
// localhost. Its percent escapes are decoded into the path. Every other argument comes back
// unchanged, including "file:" with no slashes, a relative name and a stray percent sign.
TEST(LaunchArguments, UrisBecomePathsAndPathsStay)
{
    const struct {
        const char* name;
        const char* argument;
        const char* document;
    } kCases[] = {
        {"a launcher's URI", "file:///home/ann/spin.m3d", "/home/ann/spin.m3d"},
        {"escapes decoded", "file:///home/ann/my%20scripts/sp%C3%AFn.m3d", "/home/ann/my scripts/sp\xC3\xAFn.m3d"},
        {"this machine named", "file://localhost/home/ann/spin.m3d", "/home/ann/spin.m3d"},
        {"scheme in capitals", "FILE:///home/ann/spin.m3d", "/home/ann/spin.m3d"},
        {"a plain path", "/home/ann/spin.m3d", "/home/ann/spin.m3d"},
        {"a relative path", "spin", "spin"},
        {"a file named like a scheme", "file:spin.m3d", "file:spin.m3d"},
        {"a path with a percent sign", "50%.m3d", "50%.m3d"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // toStdString gives UTF-8, so the escaped case is compared byte for byte with the escapes
        // as the expected bytes.
        EXPECT_EQ(documentNameOf(QString::fromUtf8(c.argument)).toStdString(), c.document);
    }
}

}  // namespace
}  // namespace orvex::ide
