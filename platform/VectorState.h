#pragma once
// A thread begins with the vector registers of the thread that made it. A window's thread leaves the upper
// halves of the AVX registers in use after its drawing, and a thread that inherits that state pays on every
// SSE instruction until they are cleared: a run started from the window took five times as long as the same
// run headless, its whole parallel team having inherited the state from the run's thread.
namespace vorlik {

// Clears the upper halves of the AVX registers of the calling thread, where the processor has them; called
// first thing in a thread the program starts for long work, before it starts threads of its own.
void ClearInheritedVectorState();

}  // namespace vorlik
