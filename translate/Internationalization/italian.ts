<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>MultipleLanguages</name>
    <message>
        <source>LanguageFlag</source>
        <translation>Italiano</translation>
    </message>
</context>
</TS>
