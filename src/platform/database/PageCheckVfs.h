#pragma once

// Makes every connection opened afterwards read its main file through a check that refuses a page
// of zeros inside the file as damage. Called before the first open; later calls do nothing.
// Not for callers outside this folder.

namespace dao::detail {

void useCheckedPages();

}  // namespace dao::detail
