// The line markup of blog entries, category texts and teasers, turned into HTML for the
// generated pages: every text comes out with its tags balanced, first as the site generator
// converts it (addresses hidden in scripts, which must write nothing but their mail link),
// then as a teaser with plain mail links.

#include "FuzzSupport.h"

#include "HtmlBalance.h"
#include "vz7_PirolToHtml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzBegin();
    const QString text = FuzzUtf8(data, size);
    TvzkPirolToHtml converter;
    converter.OnInternerLink = [](const QString &url) { return QStringLiteral("seite.html#") + url; };
    const QString html = converter.ConvertText(text);
    FUZZ_CHECK(HtmlBalanceFault(html).isEmpty(), HtmlBalanceFault(html) + QStringLiteral("\n--\n") + html);
    converter.EmailadresseVerstecken = false;
    converter.UmlauteWandeln = false;
    const QString teaser = converter.ConvertTextEscaped(text);
    FUZZ_CHECK(HtmlBalanceFault(teaser).isEmpty(), HtmlBalanceFault(teaser) + QStringLiteral("\n--\n") + teaser);
    return 0;
}
