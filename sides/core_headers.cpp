// The unit that the cores' precompiled header is made with; it holds
// nothing of its own.
