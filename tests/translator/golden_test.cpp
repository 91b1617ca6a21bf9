// Generated programs for the sample scripts, compared byte for byte with checked-in files.
