#pragma once

#include <QString>

// Reads an HTML fragment tag by tag and returns the first fault of its nesting ("" when
// every opened element is closed in order): an end tag that closes another element than the
// innermost open one, an end tag without start, an element left open, or a "<" or quote that
// breaks a tag. Void elements (br, hr, img) and "/>" need no end tag. A script stands for what
// the mail link script writes (its JavaScript strings decoded): a script of another form, a
// string that does not end, or a link holding markup is a fault.
QString HtmlBalanceFault(const QString &Html);
