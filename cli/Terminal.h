// Whether rugo writes to a terminal, where its phrases are shown with their
// control characters escaped, or to a file or pipe, which get their bytes.
#pragma once

namespace rugo {

// True when standard output is a terminal (on Windows, a console).
bool StandardOutputIsTerminal();

}  // namespace rugo
