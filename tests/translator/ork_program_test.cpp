// Whole runs of the ork program: command lines, files, messages and exit codes.
