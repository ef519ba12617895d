// Keeps the library non-empty until its controls add their sources.
