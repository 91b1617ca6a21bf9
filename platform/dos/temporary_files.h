// The temporary files of replacements in progress, and the process-wide
// settings that keep a program's files whole however it ends.
#pragma once

#include <string>

namespace orvex::dos {

/// What every program calls at the start of main, before it opens a file:
/// a write beyond the file size limit then fails (and is reported as a full
/// disk) instead of ending the process, and the temporary files of
/// replacements in progress are removed however the process ends while it
/// can still run code: a return from main, exit, or SIGINT, SIGTERM, SIGHUP
/// or SIGPIPE (after which the process ends by that signal, as it would
/// have). A signal the process was started ignoring stays ignored; a layer
/// that installs its own handler later takes the signal over and ends the
/// process through endBySignal or exit.
void protectFileWrites();

/// Removes the temporary files registered now. Safe in a signal handler.
void removeTemporaryFiles();

/// Removes the temporary files and ends the process by signalNumber with
/// its default action, for signal handlers that give up on a run.
void endBySignal(int signalNumber);

/// A temporary file's name, known to removeTemporaryFiles from register to
/// release. Registrations beyond a few dozen at once go unknown (the owner
/// still removes its file; only an ending by signal would leave it).
class TemporaryFileName {
public:
    TemporaryFileName() = default;
    TemporaryFileName(const TemporaryFileName&) = delete;
    TemporaryFileName& operator=(const TemporaryFileName&) = delete;
    ~TemporaryFileName() { release(); }

    /// Registers path (made absolute, so that a change of the working folder
    /// does not lose it), releasing the name registered before.
    void registerName(const std::string& path);
    /// Forgets the name; the file itself is left alone.
    void release();

private:
    int m_slot = -1;
};

}  // namespace orvex::dos
