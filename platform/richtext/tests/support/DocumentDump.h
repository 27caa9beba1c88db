#pragma once

#include <QString>

class QTextDocument;

// A document as one line per paragraph, for comparing documents in tests:
//
//   P center li=48: "plain " <b i f=Arial pt=10 fg=#ff0000 href=https://x>"linked"
//   T 1x2
//     0,0 P: "cell"
//
// Paragraph attributes: center, right, justify, li, ri, fi (pixels). Run attributes: b, i, u,
// s (strike), f and pt (font family and size, only when they differ from the document's
// default font), fg and bg (colours), href. Neighbouring runs with the same attributes are shown as one;
// a tab is shown as \t, a line break as \n.
QString DumpDocument(const QTextDocument &document);
