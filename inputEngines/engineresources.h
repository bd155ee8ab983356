#ifndef ENGINERESOURCES_H
#define ENGINERESOURCES_H

// Registers the engines' compiled-in dictionaries (":/dict/dict_zhuyin.dat", ":/dict/dict_phrases.dat"), which
// live in a static library and so must be registered by the program (and by tests that use them) before use.
void initInputEngineResources();

// Registers the built-in Japanese dictionary images (":/dict/ja_dic_0.dat" … ":/dict/ja_dic_6.dat",
// ":/dict/ja_rule.dat") and IPAdic's notice (":/dict/ja_dic_notice.txt"); calling it again does nothing.
// kanjiBuiltinImage calls it before its first read, so nothing registers them before Japanese input first needs them.
void initKanjiDictionaryResources();

#endif // ENGINERESOURCES_H
