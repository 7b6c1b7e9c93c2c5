#include "core/refdata/LTPinyinSortItem.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

namespace {

// Transliterators are costly to build, so each is built once and kept (main thread only).
std::unique_ptr<icu::Transliterator> makeTransliterator(const char *id)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> transliterator(
        icu::Transliterator::createInstance(icu::UnicodeString::fromUTF8(id), UTRANS_FORWARD, status));
    return U_SUCCESS(status) ? std::move(transliterator) : nullptr;
}

icu::Transliterator *hanToLatin()
{
    static const std::unique_ptr<icu::Transliterator> transliterator = makeTransliterator("Han-Latin");
    return transliterator.get();
}

icu::Transliterator *withoutDiacritics()
{
    static const std::unique_ptr<icu::Transliterator> transliterator = makeTransliterator("Latin-ASCII");
    return transliterator.get();
}

std::optional<QString> transliterate(icu::Transliterator *transliterator, const QString &text)
{
    if (!transliterator)
        return std::nullopt;
    icu::UnicodeString value(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
    transliterator->transliterate(value);
    if (value.isBogus())
        return std::nullopt;
    return QString(reinterpret_cast<const QChar *>(value.getBuffer()), value.length());
}

// 0 stands for a letter not worked out yet, so a key that starts with U+0000 takes "#",
// the section it falls in anyway; so does an empty one.
char16_t letterOf(const QString &sortString)
{
    const char16_t first = sortString.isEmpty() ? u'\0' : sortString.front().unicode();
    return first == u'\0' ? u'#' : first;
}

} // namespace

LTPinyinSortItem::~LTPinyinSortItem() = default;

QString LTPinyinSortItem::sortString()
{
    return sortKey();
}

const QString &LTPinyinSortItem::sortKey()
{
    if (!m_sortString)
        createSortString();
    return *m_sortString;
}

char16_t LTPinyinSortItem::firstLetter()
{
    if (m_firstLetter == 0)
        createSortString();
    return m_firstLetter;
}

void LTPinyinSortItem::setStoredReading(const QString &reading)
{
    if (reading.isEmpty())
        return;
    m_sortString = reading;
    m_firstLetter = letterOf(reading);
}

std::strong_ordering LTPinyinSortItem::compare(LTPinyinSortItem &other)
{
    return QString::compare(sortKey(), other.sortKey(), Qt::CaseSensitive) <=> 0;
}

void LTPinyinSortItem::createSortString()
{
    // Chinese characters become their pinyin syllables, tone marks dropped; other
    // characters pass through. Both values are written, even one set before.
    const std::optional<QString> latin = transliterate(hanToLatin(), name);
    const std::optional<QString> plain = latin ? transliterate(withoutDiacritics(), *latin) : std::nullopt;
    if (!plain) {
        m_sortString = name;
        m_firstLetter = u'#';
        return;
    }
    m_sortString = plain->toUpper();
    m_firstLetter = letterOf(*m_sortString);
}
