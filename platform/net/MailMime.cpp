#include "MailMime.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

// GLib names a member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gmime/gmime.h>
#pragma pop_macro("signals")

#include <fcntl.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace {

void InitGMime()
{
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

struct GObjectUnref {
    void operator()(gpointer Object) const
    {
        if (Object)
            g_object_unref(Object);
    }
};
template <typename T>
using GPtr = std::unique_ptr<T, GObjectUnref>;

QByteArray Utf8(const QString &Text)
{
    return Text.toUtf8();
}

// The characters the attachment names measured in UTF-8 on this thread (NameCharsMeasured).
thread_local qsizetype NamenGemessen = 0;

QByteArray Measured(const QString &Text)
{
    NamenGemessen += Text.size();
    return Text.toUtf8();
}

QString FromUtf8(const char *Text)
{
    return Text ? QString::fromUtf8(Text) : QString();
}

// The text with every line ending in CRLF, so that the encoders see one kind of line end.
QString NormalisedLines(QString Text)
{
    Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return Text;
}

GMimeObject *TextPart(const QString &Body)
{
    GMimeTextPart *text = g_mime_text_part_new_with_subtype("plain");
    const QByteArray utf8 = Utf8(NormalisedLines(Body));
    GPtr<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(utf8.constData(), size_t(utf8.size())));
    GPtr<GMimeDataWrapper> content(g_mime_data_wrapper_new_with_stream(stream.get(), GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(GMIME_PART(text), content.get());
    g_mime_text_part_set_charset(text, "utf-8");
    // Long or 8-bit lines travel safely as quoted-printable.
    g_mime_part_set_content_encoding(GMIME_PART(text), GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
    return GMIME_OBJECT(text);
}

// The file is read while the message is written, without a copy in memory.
GMimeObject *FilePart(const QString &Path)
{
    GError *error = nullptr;
    GPtr<GMimeStream> stream(g_mime_stream_fs_open(QFile::encodeName(Path).constData(), O_RDONLY, 0, &error));
    if (!stream) {
        g_clear_error(&error);
        throw EFileError(QStringLiteral("Der Anhang \"%1\" kann nicht gelesen werden.").arg(Path));
    }
    GMimePart *part = g_mime_part_new_with_type("application", "octet-stream");
    g_mime_part_set_filename(part, Utf8(QFileInfo(Path).fileName()).constData());
    GPtr<GMimeDataWrapper> content(g_mime_data_wrapper_new_with_stream(stream.get(), GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(part, content.get());
    g_mime_part_set_content_encoding(part, GMIME_CONTENT_ENCODING_BASE64);
    return GMIME_OBJECT(part);
}

QByteArray Decoded(GMimePart *Part)
{
    GMimeDataWrapper *content = g_mime_part_get_content(Part);
    if (!content)
        return {};
    GPtr<GMimeStream> out(g_mime_stream_mem_new());
    g_mime_data_wrapper_write_to_stream(content, out.get());
    GByteArray *bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out.get()));
    return QByteArray(reinterpret_cast<const char *>(bytes->data), int(bytes->len));
}

// One RFC 2047 word's text in its charset.
QString DecodeWord(const QByteArray &Charset, char Encoding, const QByteArray &Text)
{
    QByteArray bytes;
    if (Encoding == 'B' || Encoding == 'b') {
        bytes = QByteArray::fromBase64(Text);
    } else {
        QByteArray q = Text;
        q.replace('_', ' ');
        bytes = QByteArray::fromPercentEncoding(q, '=');
    }
    QStringDecoder decoder(Charset.constData());
    return decoder.isValid() ? decoder.decode(bytes) : QString::fromLatin1(bytes);
}

// A header's text with its encoded words decoded each on its own: GMime's decoder joins the
// base64 of neighbouring words and loses everything after the padding of the first.
QString HeaderText(GMimeObject *Object, const char *Name)
{
    GMimeHeader *header = g_mime_header_list_get_header(g_mime_object_get_header_list(Object), Name);
    if (!header)
        return {};
    QByteArray raw = g_mime_header_get_raw_value(header);
    raw.replace("\r\n", "\n");
    raw = QByteArray(raw).replace("\n ", " ").replace("\n\t", " ").trimmed();
    static const QRegularExpression word(QStringLiteral("=\\?([^?]+)\\?([BbQq])\\?([^?]*)\\?="));
    const QString text = QString::fromUtf8(raw);
    QString result;
    qsizetype at = 0;
    bool afterWord = false;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString between = text.mid(at, m.capturedStart() - at);
        // Blanks between two encoded words are not part of the text.
        if (!(afterWord && between.trimmed().isEmpty()))
            result += between;
        result += DecodeWord(m.captured(1).toLatin1(), m.captured(2).at(0).toLatin1(), m.captured(3).toLatin1());
        at = m.capturedEnd();
        afterWord = true;
    }
    return result + text.mid(at);
}

// A header value as base64 encoded words of at most 42 bytes of UTF-8 each, so that even the
// first line, behind "Subject: ", stays within 78 characters; a character is never split, one
// word a line: as the raw value GMime writes.
QByteArray EncodedWords(const QByteArray &Utf8)
{
    QByteArray raw;
    qsizetype start = 0;
    while (start < Utf8.size()) {
        qsizetype end = std::min(start + 42, Utf8.size());
        // Back to the first byte of a character (continuation bytes are 10xxxxxx).
        while (end < Utf8.size() && end > start + 1 && (static_cast<unsigned char>(Utf8.at(end)) & 0xC0) == 0x80)
            --end;
        raw += (raw.isEmpty() ? " " : "\n ") + QByteArray("=?utf-8?b?") + Utf8.mid(start, end - start).toBase64() + "?=";
        start = end;
    }
    return raw + "\n";
}

}  // namespace

QByteArray MailMime::Build(const MailContent &Content)
{
    QByteArray message;
    Build(Content, message);
    return message;
}

void MailMime::Build(const MailContent &Content, QByteArray &Message)
{
    InitGMime();
    GPtr<GMimeMessage> message(g_mime_message_new(TRUE));
    const QByteArray fromName = Utf8(Content.from.name.isEmpty() ? Content.from.address : Content.from.name);
    const QByteArray fromAddress = Utf8(Content.from.address);
    g_mime_message_add_mailbox(message.get(), GMIME_ADDRESS_TYPE_FROM, fromName.constData(), fromAddress.constData());
    g_mime_message_add_mailbox(message.get(), GMIME_ADDRESS_TYPE_SENDER, nullptr, fromAddress.constData());
    g_mime_message_add_mailbox(message.get(), GMIME_ADDRESS_TYPE_REPLY_TO, nullptr, fromAddress.constData());
    for (const MailAddress &to : Content.to)
        g_mime_message_add_mailbox(message.get(), GMIME_ADDRESS_TYPE_TO,
                                   to.name.isEmpty() ? nullptr : Utf8(to.name).constData(), Utf8(to.address).constData());
    g_mime_message_set_subject(message.get(), Utf8(Content.subject).constData(), "utf-8");
    // GMime leaves a plain ASCII subject as it is, so a text that looks like an encoded word
    // would reach the recipient decoded: such a subject is encoded whole.
    if (Content.subject.contains(QLatin1String("=?"))) {
        GMimeHeader *subject = g_mime_header_list_get_header(g_mime_object_get_header_list(GMIME_OBJECT(message.get())), "Subject");
        g_mime_header_set_raw_value(subject, EncodedWords(Utf8(Content.subject)).constData());
    }
    GDateTime *now = g_date_time_new_now_local();
    g_mime_message_set_date(message.get(), now);
    g_date_time_unref(now);
    const QByteArray domain = fromAddress.mid(fromAddress.indexOf('@') + 1);
    char *id = g_mime_utils_generate_message_id(domain.isEmpty() ? "localhost" : domain.constData());
    g_mime_message_set_message_id(message.get(), id);
    g_free(id);

    if (Content.attachments.isEmpty()) {
        GPtr<GMimeObject> text(TextPart(Content.body));
        g_mime_message_set_mime_part(message.get(), text.get());
    } else {
        GPtr<GMimeMultipart> mixed(g_mime_multipart_new_with_subtype("mixed"));
        GPtr<GMimeObject> text(TextPart(Content.body));
        g_mime_multipart_add(mixed.get(), text.get());
        for (const QString &path : Content.attachments) {
            GPtr<GMimeObject> file(FilePart(path));
            g_mime_multipart_add(mixed.get(), file.get());
        }
        g_mime_message_set_mime_part(message.get(), GMIME_OBJECT(mixed.get()));
    }

    GMimeFormatOptions *options = g_mime_format_options_clone(g_mime_format_options_get_default());
    g_mime_format_options_set_newline_format(options, GMIME_NEWLINE_FORMAT_DOS);
    // One work buffer per thread, kept between messages and sized for the whole message at
    // once (base64 grows the attachments by a third, line ends included): growing a fresh
    // buffer write by write copies the message many times, and every fresh page costs a
    // page fault, which on a virtual machine outweighs the rest of the build.
    qint64 reserve = 64 * 1024 + 2 * qint64(Content.body.size());
    for (const QString &path : Content.attachments)
        reserve += QFileInfo(path).size() * 140 / 100;
    struct ByteArrayUnref {
        void operator()(GByteArray *Array) const { g_byte_array_unref(Array); }
    };
    thread_local std::unique_ptr<GByteArray, ByteArrayUnref> work(g_byte_array_new());
    GByteArray *bytes = work.get();
    if (bytes->len < reserve)
        g_byte_array_set_size(bytes, guint(reserve));
    g_byte_array_set_size(bytes, 0);
    GPtr<GMimeStream> out(g_mime_stream_mem_new_with_byte_array(bytes));
    g_mime_stream_mem_set_owner(GMIME_STREAM_MEM(out.get()), FALSE);
    g_mime_object_write_to_stream(GMIME_OBJECT(message.get()), options, out.get());
    g_mime_format_options_free(options);
    Message.resize(qsizetype(bytes->len));
    memcpy(Message.data(), bytes->data, bytes->len);
}

MailReceived MailMime::Parse(const QByteArray &Message)
{
    InitGMime();
    GPtr<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(Message.constData(), size_t(Message.size())));
    GPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    GPtr<GMimeMessage> message(g_mime_parser_construct_message(parser.get(), nullptr));
    if (!message)
        throw Exception(QStringLiteral("Die E-Mail kann nicht gelesen werden."));

    MailReceived result;
    result.from = HeaderText(GMIME_OBJECT(message.get()), "From");
    result.to = HeaderText(GMIME_OBJECT(message.get()), "To");
    result.subject = HeaderText(GMIME_OBJECT(message.get()), "Subject");
    if (GDateTime *date = g_mime_message_get_date(message.get()))
        result.date = QDateTime::fromSecsSinceEpoch(g_date_time_to_unix(date));

    GMimePartIter *it = g_mime_part_iter_new(GMIME_OBJECT(message.get()));
    bool hasBody = false;
    // A single-part message is its own only part; the iterator walks the parts below it.
    auto take = [&](GMimeObject *Object) {
        if (!GMIME_IS_PART(Object))
            return;
        GMimePart *part = GMIME_PART(Object);
        const char *name = g_mime_part_get_filename(part);
        if (name && *name) {
            result.attachments.append({FromUtf8(name), Decoded(part)});
        } else if (!hasBody && GMIME_IS_TEXT_PART(Object)) {
            char *text = g_mime_text_part_get_text(GMIME_TEXT_PART(Object));
            result.body = FromUtf8(text);
            g_free(text);
            hasBody = true;
        }
    };
    GMimeObject *top = g_mime_message_get_mime_part(message.get());
    if (top && !GMIME_IS_MULTIPART(top))
        take(top);
    else
        while (g_mime_part_iter_is_valid(it)) {
            take(g_mime_part_iter_get_current(it));
            if (!g_mime_part_iter_next(it))
                break;
        }
    g_mime_part_iter_free(it);
    return result;
}

QList<MailAddress> MailMime::ParseAddressList(const QString &List)
{
    InitGMime();
    QList<MailAddress> result;
    InternetAddressList *list = internet_address_list_parse(nullptr, Utf8(List).constData());
    if (!list)
        return result;
    for (int i = 0; i < internet_address_list_length(list); ++i) {
        InternetAddress *address = internet_address_list_get_address(list, i);
        if (INTERNET_ADDRESS_IS_MAILBOX(address))
            result.append({FromUtf8(internet_address_get_name(address)),
                           FromUtf8(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address)))});
    }
    g_object_unref(list);
    return result;
}

QString MailMime::SafeAttachmentName(const QString &Name, int Number)
{
    QString name = Name;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    QString clean;
    for (const QChar c : name)
        if (c.unicode() >= 0x20 && c != QLatin1Char(':') && c.unicode() != 0x7f)
            clean += c;
    clean = clean.trimmed();
    // "." and ".." (and names of dots only) would name a folder.
    if (clean.count(QLatin1Char('.')) == clean.size())
        return {};
    constexpr qsizetype kMaxBytes = 120;
    constexpr qsizetype kMaxExtensionBytes = 16;
    if (Number <= 0 && Measured(clean).size() <= kMaxBytes)
        return clean;
    const qsizetype punkt = clean.lastIndexOf(QLatin1Char('.'));
    QString endung = punkt > 0 ? clean.mid(punkt) : QString();
    qsizetype endungBytes = Measured(endung).size();
    if (endungBytes > kMaxExtensionBytes) {
        endung.clear();
        endungBytes = 0;
    }
    QString stamm = clean.left(clean.size() - endung.size());
    if (Number > 0) {
        const QString nummer = QStringLiteral(" (%1)").arg(Number);
        endung.prepend(nummer);
        endungBytes += nummer.size();
    }
    // The stem is cut once, at the last whole character that leaves room for the ending. A cut
    // stem begins with what it says: dots and blanks before it would leave dots only.
    const qsizetype platz = kMaxBytes - endungBytes;
    if (const QByteArray bytes = Measured(stamm); bytes.size() > platz) {
        qsizetype anfang = 0;
        while (anfang < bytes.size() && (bytes.at(anfang) == '.' || bytes.at(anfang) == ' '))
            ++anfang;
        qsizetype schnitt = qMin(anfang + platz, bytes.size());
        while (schnitt > anfang && schnitt < bytes.size() && (static_cast<uchar>(bytes.at(schnitt)) & 0xC0) == 0x80)
            --schnitt;
        stamm = QString::fromUtf8(bytes.mid(anfang, schnitt - anfang));
    }
    const QString sicher = stamm.trimmed() + endung;
    return sicher.count(QLatin1Char('.')) == sicher.size() ? QString() : sicher;
}

qsizetype MailMime::NameCharsMeasured()
{
    return NamenGemessen;
}
