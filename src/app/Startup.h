#pragma once

namespace startup {

// `Main`: takes the workspace, opens the main database, works out the folders and shows the
// main window. Returns false when start-up failed and the program must end.
bool Main();

}  // namespace startup
