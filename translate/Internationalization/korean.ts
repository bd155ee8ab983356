<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
<context>
    <name>MultipleLanguages</name>
    <message>
        <source>LanguageFlag</source>
        <translation>한국어</translation>
    </message>
</context>
</TS>
