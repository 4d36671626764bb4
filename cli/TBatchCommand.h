#pragma once
// orvane-make batch: one page per row of a table into a folder, every row checked before
// anything is written, then optionally everything uploaded in one session.

struct TCommandLine;

// Returns the exit status: 2 when a row failed (also with --keep-going, which writes the good
// rows), 1 when an upload did not store everything, else 0.
int RunBatch(const TCommandLine& line);
