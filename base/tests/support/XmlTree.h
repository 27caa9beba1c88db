/*
 * Flattens an element and its descendants into one string by depth-first recursion, in index
 * order, so the order of attributes and children counts in a comparison.
 */
#pragma once

#include "jqn_XmlObjects.h"

#include <QString>

// A compact picture of an element tree for comparisons: Name[attr=value,...](child,child).
inline QString DescribeTree(const TjqnXmlElement *Element)
{
    QString text = Element->Name();
    if (Element->AttrCount() > 0) {
        QStringList attributes;
        for (int i = 0; i < Element->AttrCount(); ++i)
            attributes << Element->GetAttrName(i) + u'=' + Element->GetAttrValue(i);
        text += u'[' + attributes.join(u',') + u']';
    }
    // A leaf gets no parentheses: a with x=1 and the leaves b and c gives a[x=1](b,c).
    if (Element->ChildCount() > 0) {
        QStringList children;
        for (int i = 0; i < Element->ChildCount(); ++i)
            children << DescribeTree(Element->Child(i));
        text += u'(' + children.join(u',') + u')';
    }
    return text;
}
