#ifndef ENGINERESOURCES_H
#define ENGINERESOURCES_H

// Registers the engines' compiled-in dictionaries (":/dict/dict_zhuyin.dat", ":/dict/dict_phrases.dat"), which
// live in a static library and so must be registered by the program (and by tests that use them) before use.
void initInputEngineResources();

#endif // ENGINERESOURCES_H
