// map --in-place: each file in turn, into a new file beside it that takes
// its place once the file is read to its end and all is written, so that a
// file is left either as it was or fully converted. A file whose values
// fail is still rewritten; one that cannot be opened, read or written is
// left as it was, and the run goes on to the next. A stop ends the run
// there, the file being read left as it was.
#pragma once

#include <cstdio>
#include <string>

#include "tools/ufhost/commands/map_plan.h"

namespace ombrel::ufhost {

// The exit status, as RunMap's.
int RunMapInPlace(const MapPlan& plan, std::FILE* errors);

// What --in-place needs of the command line, checked before anything is
// read or written: files named, none twice, none standard input, links
// followed or split only when asked, no backup that takes an input's place.
// RunError::Usage for what it refuses.
void CheckInPlace(const MapPlan& plan);

// What --in-place refuses of a file before it opens it: a folder, a device
// or a pipe, which no new file can replace. A pipe is not opened, to be
// read to its end and then refused, its bytes gone. RunError::Usage naming
// `name`, whose file is `path`.
void CheckRewritable(const std::string& name, const std::string& path);

// The file that --in-place rewrites for the name `file`: the file itself,
// or with --follow-symlinks the file its links name. Empty, with errno set,
// for links that cannot be followed.
std::string RewrittenFile(const std::string& file, const MapTarget& target);

}  // namespace ombrel::ufhost
