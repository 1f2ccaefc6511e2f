// Giving the system back the memory a big piece of work freed (the bytes of a file read, its
// element tree, the reader's lists), so that what the process holds afterwards is what it uses.
#pragma once

namespace rvhost {

void returnFreedMemory();

// Called once when the process starts: large blocks are handed back as soon as they are freed.
void returnLargeBlocksWhenFreed();

} // namespace rvhost
