<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>vellumix::TranslationsTest</name>
    <message>
        <source>Files : %1</source>
        <translation>Dateien : %1</translation>
    </message>
</context>
</TS>
