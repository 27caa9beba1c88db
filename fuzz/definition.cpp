// The stored schema definition (database/definition/, docs/schema-format.md): a definition
// file read by the loader, and the creation script built from what it read.

#include "FuzzSupport.h"

#include "FbDataSet.h"
#include "jqnIBDef.h"
#include "jqnIBDefReader.h"

#include <QFile>

namespace {

// The model alone: no database behind it.
class DetachedDef : public TJqnIBDef {
public:
    bool IsConnected() override { return false; }
    void CloseDatabase() override {}
    TibDBOpenResult OpenOrCreateDatabase() override { return iboNone; }
    bool ScriptChanged(const QString &, TDateTime &, bool &) override { return false; }
    void RunScript(const QStringList &) override {}
    void StoreScript(const QStringList &, TDateTime) override {}
    void GetObjectNames(int, const QString &, QStringList &Names) override { Names.clear(); }
    std::unique_ptr<FbDataSet> CreateDataSet(const QString &) override { return nullptr; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzBegin();
    const QString root = FuzzScratchFolder();
    {
        QFile out(root + QStringLiteral("/definition.def"));
        if (!out.open(QIODevice::WriteOnly) || out.write(FuzzBytes(data, size)) != qint64(size))
            FuzzFail(__FILE__, __LINE__, "write", root);
    }
    DetachedDef def;
    if (!FuzzExpected([&] { TJqnIBDefReader::Read(def, root); }))
        return 0;
    QStringList script;
    FuzzExpected([&] { def.GetCreateScript(script); });
    return 0;
}
