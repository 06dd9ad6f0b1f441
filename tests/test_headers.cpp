// The test headers' precompiled header is made from this empty source.
