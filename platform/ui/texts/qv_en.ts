<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>qvPrevForm</name>
    <message>
        <source>頁番号を入力して Enter</source>
        <translation>Type a page number and press Enter</translation>
    </message>
    <message>
        <source>表示倍率</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>全体</source>
        <translation>Whole page</translation>
    </message>
    <message>
        <source>頁幅</source>
        <translation>Page width</translation>
    </message>
    <message>
        <source>実寸</source>
        <translation>Actual size</translation>
    </message>
    <message>
        <source>PDF 保存</source>
        <translation>Save PDF</translation>
    </message>
    <message>
        <source>文書を PDF で保存</source>
        <translation>Save the document as PDF</translation>
    </message>
    <message>
        <source>PNG 保存</source>
        <translation>Save PNG</translation>
    </message>
    <message>
        <source>現在の頁を PNG で保存</source>
        <translation>Save the current page as PNG</translation>
    </message>
    <message>
        <source>EMF 保存</source>
        <translation>Save EMF</translation>
    </message>
    <message>
        <source>現在の頁を EMF で保存</source>
        <translation>Save the current page as EMF</translation>
    </message>
    <message>
        <source>頁の一覧</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>頁番号は 1 から %1 までです．</source>
        <translation>Page numbers run from 1 to %1.</translation>
    </message>
    <message>
        <source>　頁の指定</source>
        <translation>Go to page</translation>
    </message>
    <message>
        <source>PDF で保存</source>
        <translation>Save as PDF</translation>
    </message>
    <message>
        <source>頁を PNG で保存</source>
        <translation>Save the page as PNG</translation>
    </message>
    <message>
        <source>頁を EMF で保存</source>
        <translation>Save the page as EMF</translation>
    </message>
    <message numerus="yes">
        <source> %n 頁を %1 に送りました</source>
        <translation>
            <numerusform> Sent %n page to %1</numerusform>
            <numerusform> Sent %n pages to %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source> %n 頁を %1 に保存しました</source>
        <translation>
            <numerusform> Saved %n page to %1</numerusform>
            <numerusform> Saved %n pages to %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PrinterPicker</name>
    <message>
        <source>このプリンタには用紙「%1」がありません。近い用紙「%2」で印刷します。</source>
        <translation>This printer has no “%1” paper. It prints on the nearest, “%2”.</translation>
    </message>
</context>
</TS>
