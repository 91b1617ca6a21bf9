// Single keys from the terminal: the terminal is put into character mode for
// the read only, so echo and line editing come back afterwards.
#include "console_keyboard.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace orvex::screen {
namespace {

class CharacterMode {
public:
    CharacterMode() : m_active(tcgetattr(STDIN_FILENO, &m_saved) == 0)
    {
        if (m_active) {
            termios raw = m_saved;
            raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
            raw.c_cc[VMIN] = 1;
            raw.c_cc[VTIME] = 0;
            tcsetattr(STDIN_FILENO, TCSANOW, &raw);
        }
    }
    CharacterMode(const CharacterMode&) = delete;
    CharacterMode& operator=(const CharacterMode&) = delete;
    ~CharacterMode()
    {
        if (m_active) {
            tcsetattr(STDIN_FILENO, TCSANOW, &m_saved);
        }
    }

private:
    termios m_saved{};
    bool m_active;
};

}  // namespace

bool consoleHasKeyboard() { return isatty(STDIN_FILENO) == 1; }

// A signal interrupts the wait (poll gives EINTR) so that the caller can act on it.
std::optional<char> consoleKey(bool wait, bool take)
{
    CharacterMode mode;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, wait ? -1 : 0) != 1 || (input.revents & POLLIN) == 0) {
        return std::nullopt;
    }
    if (!take) {
        return '\0';
    }
    char key = 0;
    if (read(STDIN_FILENO, &key, 1) != 1) {
        return std::nullopt;
    }
    return key;
}

}  // namespace orvex::screen
