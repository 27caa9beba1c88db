/*
 * Answers the program's settings calls without any storage behind them. Reads hand back the
 * caller's default, writes are dropped, and the load and save calls leave widgets, grids and
 * components unchanged. A value written is therefore not seen by a later read, and callers depend
 * on the defaults they pass.
 */
#include "vz7_Parameter.h"

#include "TIniFile.h"
#include "jqn_XMLFile.h"

// Defined ahead of the constructor and destructor so that both see a complete type.
class TvzkParameter::Store {};

int ComponentTag(const QObject *) { return 0; }
void SetComponentTag(QObject *, int) {}
QString FormClassName(const QObject *) { return {}; }
void SetFormClassName(QObject *, const QString &) {}
// Owner becomes the QObject parent, so it deletes this object along with itself.
TvzkParameter::TvzkParameter(QObject *Owner) : QObject(Owner) {}
TvzkParameter::~TvzkParameter() = default;
QString TvzkParameter::IniDateiName() const { return {}; }
void TvzkParameter::Speichern() {}
void TvzkParameter::Laden() {}
// For example, reading a name with the default "A" gives "A", even after "B" was written under
// that name.
QString TvzkParameter::ReadString(const QString &, const QString &Default) const { return Default; }
void TvzkParameter::WriteString(const QString &, const QString &) {}
int TvzkParameter::ReadInteger(const QString &, int Default) const { return Default; }
void TvzkParameter::WriteInteger(const QString &, int) {}
bool TvzkParameter::ReadBool(const QString &, bool Default) const { return Default; }
void TvzkParameter::WriteBool(const QString &, bool) {}
TDateTime TvzkParameter::ReadDate(const QString &, TDateTime Default) const { return Default; }
void TvzkParameter::WriteDate(const QString &, TDateTime) {}
void TvzkParameter::LoadHeight(QWidget *) {}
void TvzkParameter::SaveHeight(QWidget *) {}
void TvzkParameter::LoadWidth(QWidget *, int) {}
void TvzkParameter::SaveWidth(QWidget *) {}
void TvzkParameter::LoadGrid(const QString &, QTableView *) {}
void TvzkParameter::SaveGrid(const QString &, QTableView *) {}
QString TvzkParameter::GridFileName(const QString &, const QTableView *) const { return {}; }
void TvzkParameter::SaveGridColumns(const QString &, QTableView *) {}
void TvzkParameter::LoadGridColumns(const QString &, QTableView *) {}
void TvzkParameter::SaveComponent(TIniFile &, QObject *, const QString &) {}
void TvzkParameter::LoadComponent(TIniFile &, QObject *, const QString &) {}
QString TvzkParameter::Section() const { return {}; }
QWidget *TvzkParameter::FormOrFrame() const { return nullptr; }
bool TvzkParameter::Handles(const QObject *) const { return false; }
// The callback is not invoked, so a caller must not rely on variables it would set.
void TvzkParameter::WithStore(const std::function<void(TIniFile &)> &) const {}
// The pointer stays as passed in; check the result before dereferencing it.
bool OpenXmlFile(std::unique_ptr<TjqnXMLFile> &, const QString &, const QString &) { return false; }
QString XmlValue(const TjqnXmlElement &, const QString &, const QString &Default) { return Default; }
QString DecodeXmlTokens(const QString &Text) { return Text; }
