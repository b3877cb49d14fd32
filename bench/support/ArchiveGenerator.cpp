/*
 * Builds recipe and menu records that depend only on their index and writes archives of them. Each
 * record starts as an empty record of its kind; its index is hashed with mix, and slices of that
 * hash pick phrases from the fixed tables, which are stored through the record type's setText and
 * setFlag. writeArchive calls the record function for indexes 0 to count-1 in order, gathers the
 * records in blocks and writes them to a truncated file, throwing std::runtime_error on any
 * failure. No state is shared between calls, so the same index always yields the same bytes.
 */
#include "ArchiveGenerator.h"

#include "core/MenuRecord.h"
#include "core/RecipeRecord.h"

#include <QFile>
#include <QStringList>

#include <array>
#include <stdexcept>

namespace ArchiveGenerator {
namespace {

using RecipeRecord::Field;

// A small, fixed hash: the record of an index never depends on the platform's random
// numbers or on the order in which records are generated.
quint32 mix(quint32 x)
{
    // Each xor-shift folds high bits into low ones and each odd multiply spreads low bits upward,
    // so neighbouring indexes get unrelated values; both steps are invertible on 32 bits, so two
    // different inputs never give the same output.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

template <std::size_t N>
const char16_t* pick(const std::array<const char16_t*, N>& list, quint32 h)
{
    // Callers pass the hash shifted by a different amount for each field, so fields draw on
    // different bits; for example kCourses has 7 entries, and a shifted hash of 100 gives 100 % 7
    // = 2, "Secondo piatto".
    return list[h % N];
}

QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

constexpr std::array<const char16_t*, 24> kDishes = {
    u"Risotto", u"Lasagne", u"Spaghetti", u"Tagliatelle", u"Gnocchi", u"Ravioli",
    u"Orecchiette", u"Pappardelle", u"Zuppa", u"Vellutata", u"Arrosto", u"Filetto",
    u"Polpette", u"Frittata", u"Crostata", u"Torta", u"Insalata", u"Pizza",
    u"Focaccia", u"Baccalà", u"Scaloppine", u"Crème brûlée", u"Tiramisù", u"Parmigiana",
};

constexpr std::array<const char16_t*, 20> kStyles = {
    u"ai funghi porcini", u"alla bolognese", u"al pesto genovese", u"con le vongole",
    u"alla carbonara", u"al ragù napoletano", u"di zucca e amaretti", u"al tartufo nero",
    u"alla vicentina", u"con pomodorini e basilico", u"agli agrumi", u"di mare",
    u"della nonna", u"al forno", u"con crema di ceci", u"allo zafferano",
    u"alle erbe aromatiche", u"con speck e noci", u"alla siciliana", u"in crosta di pane",
};

constexpr std::array<const char16_t*, 7> kCourses = {
    u"Antipasto", u"Primo piatto", u"Secondo piatto", u"Contorno", u"Dessert", u"Pizza",
    u"Piatto unico",
};

constexpr std::array<const char16_t*, 9> kNations = {
    u"Italiana", u"Francese", u"Spagnola", u"Greca", u"Giapponese", u"Messicana",
    u"Indiana", u"Marocchina", u"Ungherese",
};

constexpr std::array<const char16_t*, 4> kLevels = {u"Facile", u"Media", u"Difficile", u"Molto facile"};

constexpr std::array<const char16_t*, 10> kWines = {
    u"Chianti Classico", u"Barolo", u"Vermentino", u"Prosecco", u"Lambrusco",
    u"Nero d'Avola", u"Falanghina", u"Acqua frizzante", u"Moscato d'Asti", u"Birra artigianale",
};

constexpr std::array<const char16_t*, 24> kIngredients = {
    u"riso Carnaroli", u"farina 00", u"uova fresche", u"burro", u"olio extravergine d'oliva",
    u"aglio", u"cipolla dorata", u"sedano", u"carota", u"pomodori pelati", u"basilico",
    u"parmigiano reggiano", u"pecorino romano", u"guanciale", u"funghi porcini",
    u"brodo vegetale", u"vino bianco secco", u"sale fino", u"pepe nero", u"zucchero",
    u"mascarpone", u"savoiardi", u"caffè espresso", u"noce moscata",
};

constexpr std::array<const char16_t*, 6> kAmounts = {
    u"g 200", u"g 50", u"n. 2", u"un cucchiaio", u"q.b.", u"ml 250",
};

constexpr std::array<const char16_t*, 8> kSteps = {
    u"Tritare finemente le verdure e farle appassire a fuoco dolce.",
    u"Unire il resto degli ingredienti e mescolare con cura.",
    u"Cuocere per il tempo indicato, aggiungendo brodo caldo se necessario.",
    u"Regolare di sale e pepe e lasciar riposare qualche minuto.",
    u"Trasferire in una pirofila imburrata e passare in forno già caldo a 180°.",
    u"Servire ben caldo con una spolverata di formaggio grattugiato.",
    u"Montare la crema fino a ottenere un composto liscio e spumoso.",
    u"Decorare con foglie di basilico fresco e un filo d'olio a crudo.",
};

constexpr std::array<const char16_t*, 6> kSources = {
    u"Il cucchiaio d'argento", u"La cucina italiana", u"Ricette della tradizione",
    u"Sale & Pepe", u"Quaderno di famiglia", u"",
};

constexpr std::array<const char16_t*, 5> kServings = {
    u"In piatto fondo preriscaldato", u"Su tagliere di legno", u"In coppette monoporzione",
    u"Su piatto piano con contorno", u"Tiepido, a fette",
};

constexpr std::array<const char16_t*, 8> kMenus = {
    u"Menu degustazione", u"Pranzo di lavoro", u"Cena di gala", u"Menu del giorno",
    u"Menu vegetariano", u"Menu di pesce", u"Pranzo della domenica", u"Menu dei bambini",
};

constexpr std::array<const char16_t*, 6> kSeasons = {
    u"Primavera", u"Estate", u"Autunno", u"Inverno", u"Tutto l'anno", u"Festività natalizie",
};

constexpr std::array<const char16_t*, 5> kWarnings = {
    u"Prenotazione obbligatoria", u"Bevande escluse", u"Minimo due persone", u"", u"Solo a cena",
};

QString ingredients(quint32 h)
{
    QStringList lines;
    // From 4 to 9 lines; each line hashes h + k*977 on its own, and the amount uses bits 8 and up
    // of that hash, so the amount does not follow the ingredient.
    const int n = 4 + int(h % 6);
    for (int k = 0; k < n; ++k) {
        const quint32 g = mix(h + quint32(k) * 977U);
        lines << s(pick(kIngredients, g)) + QStringLiteral(" ") + s(pick(kAmounts, g >> 8));
    }
    return lines.join(QLatin1Char('\n'));
}

QString preparation(quint32 h)
{
    QStringList lines;
    // From 3 to 6 steps at indexes (h + 3k) mod 8; since 3 and 8 share no factor and k stays below
    // 8, no step repeats within one preparation.
    const int n = 3 + int(h % 4);
    for (int k = 0; k < n; ++k)
        lines << s(kSteps[(h + quint32(k) * 3U) % kSteps.size()]);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QByteArray recipe(int i)
{
    // The multiplier and offset differ from those of menu, so a recipe and a menu of the same
    // index do not share a hash.
    const quint32 h = mix(quint32(i) * 2654435761U + 12345U);
    QByteArray r = RecipeRecord::emptyRecord();
    auto set = [&r](Field f, const QString& v) { RecipeRecord::setText(r, f, v); };

    // The dish comes straight from the index, so every run of 24 consecutive recipes holds each
    // dish once; the style mixes the index divided by 24 with hash bits, e.g. index 25 gives
    // Lasagne and style (1 + (h >> 3)) % 20.
    const QString dish = s(kDishes[quint32(i) % kDishes.size()]);
    const QString style = s(kStyles[(quint32(i) / kDishes.size() + (h >> 3)) % kStyles.size()]);
    set(RecipeRecord::Nome, dish + QLatin1Char(' ') + style);
    set(RecipeRecord::Portata, s(pick(kCourses, h >> 5)));
    set(RecipeRecord::Nazionalita, s(pick(kNations, h >> 9)));
    set(RecipeRecord::Difficolta, s(pick(kLevels, h >> 13)));
    set(RecipeRecord::Vino, s(pick(kWines, h >> 17)));
    set(RecipeRecord::Tempo, QStringLiteral("%1 minuti").arg(15 + (h >> 4) % 12 * 5));
    set(RecipeRecord::Calorie, QStringLiteral("%1 kcal").arg(180 + (h >> 6) % 700));
    set(RecipeRecord::Ingredienti, ingredients(h));
    set(RecipeRecord::Preparazione, preparation(h >> 2));
    set(RecipeRecord::Descrizione,
        dish + QLatin1Char(' ') + style + QStringLiteral(", preparato con prodotti di stagione."));
    // Between 350 and 2749 cents, written as euros and tenths rounded down: 1234 cents becomes
    // "12,30".
    const quint32 cents = 350 + (h >> 7) % 2400;
    set(RecipeRecord::Prezzo, QStringLiteral("%1,%2").arg(cents / 100).arg((cents % 100) / 10 * 10, 2, 10, QLatin1Char('0')));
    set(RecipeRecord::Fonte, s(pick(kSources, h >> 11)));
    set(RecipeRecord::Servizio, s(pick(kServings, h >> 15)));
    // Roughly one recipe in five gets a note, the ones whose hash is a multiple of 5.
    if (h % 5 == 0)
        set(RecipeRecord::Note, QStringLiteral("Ottimo anche il giorno dopo. Costo indicativo 2 €."));
    // Indexes 0, 3, 6 and so on are flagged, so an archive of 10,000 records has 3,334 flagged
    // ones.
    RecipeRecord::setFlag(r, i % 3 == 0);
    // Roughly one recipe in seven gets a photo path and its caption.
    if (h % 7 == 0) {
        set(RecipeRecord::File01, QStringLiteral("/home/cuoco/Ricette/foto_%1.png").arg(i));
        set(RecipeRecord::Desc01, QStringLiteral("Foto dell'impiattamento"));
    }
    return r;
}

QByteArray menu(int i)
{
    // The title numbers menus from 1 and cycles through the 8 menu names by index, so titles stay
    // distinct across the archive.
    const quint32 h = mix(quint32(i) * 2246822519U + 777U);
    QByteArray r = MenuRecord::emptyRecord();
    auto set = [&r](MenuRecord::Field f, const QString& v) { MenuRecord::setText(r, f, v); };
    set(MenuRecord::Titolo, s(kMenus[quint32(i) % kMenus.size()]) + QStringLiteral(" n. %1").arg(i + 1));
    set(MenuRecord::Stagione, s(pick(kSeasons, h >> 3)));
    set(MenuRecord::Coperto, QStringLiteral("€ %1,00").arg(1 + (h >> 5) % 4));
    set(MenuRecord::Avvertenze, s(pick(kWarnings, h >> 7)));
    for (int row = 1; row <= MenuRecord::kDishRows; ++row) {
        // Each dish row hashes h + row*131 on its own, so the rows of one menu get different
        // dishes, styles and prices.
        const quint32 g = mix(h + quint32(row) * 131U);
        const QString dish = s(pick(kDishes, g)) + QLatin1Char(' ') + s(pick(kStyles, g >> 8));
        set(MenuRecord::nome(row), dish);
        set(MenuRecord::descrizione(row), dish + QStringLiteral(", preparato con prodotti di stagione."));
        set(MenuRecord::prezzo(row), QStringLiteral("€ %1,50").arg(4 + (g >> 12) % 20));
    }
    set(MenuRecord::Allergeni, QStringLiteral("Può contenere glutine, latte e frutta a guscio."));
    set(MenuRecord::Note, QStringLiteral("I prezzi si intendono IVA inclusa."));
    // The same rule as for recipes: every third index, starting at 0, is flagged.
    MenuRecord::setFlag(r, i % 3 == 0);
    return r;
}

namespace {

// The record function is called once per index from 0 to count-1; with a count of 0 or less the
// loop never runs and the file is left truncated and empty.
void writeArchive(const QString& path, int count, int recordSize, QByteArray (*record)(int))
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot create " + path.toStdString());
    // A few hundred records per write keeps a 10,000-record archive quick to make.
    constexpr int kPerBlock = 256;
    QByteArray block;
    block.reserve(qsizetype(kPerBlock) * recordSize);
    for (int i = 0; i < count; ++i) {
        block += record(i);
        // A block is written once it holds 256 records' worth of bytes, or at the last index: 600
        // records go out as writes of 256, 256 and 88.
        if (block.size() >= qsizetype(kPerBlock) * recordSize || i == count - 1) {
            // A short write is treated as a failure, so the caller never gets a partly written
            // archive without an exception.
            if (file.write(block) != block.size())
                throw std::runtime_error("cannot write " + path.toStdString());
            block.clear();
        }
    }
    // The flush hands Qt's buffered bytes to the system before the function returns, so a failure
    // there is reported as an exception rather than being lost when the file closes.
    if (!file.flush())
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace

void writeRecipeArchive(const QString& path, int count)
{
    // The record size given here only sets the block threshold; the bytes written are whatever
    // recipe returns for each index.
    writeArchive(path, count, RecipeRecord::kSize, recipe);
}

void writeMenuArchive(const QString& path, int count)
{
    writeArchive(path, count, MenuRecord::kSize, menu);
}

} // namespace ArchiveGenerator
