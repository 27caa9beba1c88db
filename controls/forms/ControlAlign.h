#pragma once

class QWidget;

// How a panel or form sits in its parent: docked to an edge or free. Qt's layouts do the
// docking; the mark tells the routines that re-arrange controls (font size) and the form
// settings which edge a widget keeps (the dynamic property "align").
enum class TvzkAlign { None, Left, Right, Top, Bottom, Client };

TvzkAlign ControlAlign(const QWidget *Control);
void SetControlAlign(QWidget *Control, TvzkAlign Align);
