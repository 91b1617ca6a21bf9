// Runs a script compiled and read from the text, on hosts that log every
// call, and requires the two logs to be equal. The first byte chooses the
// script: even, the rest of the input is the script, one line per input
// line; odd, the rest of the input drives the random script builder the
// tests use, so that the fuzzer steers the choice of commands. Two more
// bytes choose how the host answers errors and when it stops the run.
#include "fuzz_support.h"

#include "tests/macro/script_differential.h"

#include <string>
#include <vector>

namespace {

using namespace orvex::macro;

/// Numbers below a bound, taken from the input's bytes; zeros once it is used up.
class ByteSource {
public:
    ByteSource(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    unsigned below(unsigned bound)
    {
        unsigned value = 0;
        for (unsigned range = 1; range < bound && m_used < m_size; range <<= 8) value = value << 8 | m_data[m_used++];
        return bound == 0 ? 0 : value % bound;
    }
    std::string_view rest() const { return {reinterpret_cast<const char*>(m_data + m_used), m_size - m_used}; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_used = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    orvex::fuzz::enterScratchFolder();
    orvex::fuzz::require(test::writeDifferentialObjects("."), "the objects could not be written");
    ByteSource bytes(data, size);
    const bool built = bytes.below(2) == 1;
    test::HostChoices choices;
    choices.objectFolder = ".";
    choices.responses = bytes.below(256) * 0x01010101u;
    // A few polls at most: nested loops could otherwise run for minutes.
    choices.pollBudget = bytes.below(4);
    const std::vector<std::string> lines =
        built ? test::randomScript([&bytes](unsigned bound) { return bytes.below(bound); })
              : orvex::fuzz::splitAt(bytes.rest(), '\n');
    CompiledScript kept;
    const test::Comparison comparison = test::compareRuns(lines, choices, kept);
    if (!comparison.same)
        orvex::fuzz::finding("the compiled run differs from the text reader:\n" + comparison.byText + "--- compiled:\n" +
                             comparison.compiled);
    return 0;
}
