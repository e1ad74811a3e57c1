// Channels and the Names.dat records that name their files; progress and stop files.
#pragma once

#include <string>
#include <string_view>

#include "common/model.h"

namespace pilecap {

inline constexpr int kNamesRecords = 27;

// The Names.dat record that names a channel's file (0 for a channel without one).
int record_of_channel(int channel);

// Rewrites the progress file (record 13): a message line with the text, then an
// empty line. A file that cannot be opened is skipped without a message.
void write_progress(const Model& m, std::string_view text);

// Rewrites the progress file with `content` exactly as given (lines with their ends).
void write_progress_text(const Model& m, std::string_view content);

// Reads the stop-request file (record 18): 1 asks the run to stop. A missing file is
// created empty; an empty, unreadable or malformed one means go on (0).
int poll_stop(const Model& m);

// Opens a channel for writing on the file its record names; on failure ends the run
// with code 95 naming the record and the system's reason. Returns false on failure.
bool open_run_channel(Model& m, std::int32_t& status, int channel, bool formatted = true,
                      bool empty_now = false);
// Closes a channel's file; when buffered lines cannot be written or the close fails, ends
// the run with code 95 naming the record and the system's reason (a status already set
// stays). Returns false on failure.
bool close_run_channel(Model& m, std::int32_t& status, int channel);
// Ends the run with code 95 naming the channel's record, file and last error.
void channel_failure(Model& m, std::int32_t& status, int channel);
// The same for a file that the run rewrites whole and reads nowhere before closing it
// (io::Channel::open_rewrite): written over in place, cut to its new length at close.
bool rewrite_run_channel(Model& m, std::int32_t& status, int channel);

}  // namespace pilecap
