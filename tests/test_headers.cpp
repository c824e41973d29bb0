// The unit that the tests' precompiled header is made with; it holds
// nothing of its own.
