// The quality of the built dictionaries over frequent words: the first
// translation (what Enter and replace mode type) is a sensible one, the
// inflected forms find their headword, and common misspellings find the
// word meant.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/system_reset.h"
#include "platform/cp437.h"
#include "store/entry_layout.h"
#include "store/inflection.h"
#include "store/store.h"
#include "store/store_fold.h"
#include "support/built_dictionaries.h"

namespace {

struct Expectation {
    const char* word;
    const char* sensible;  // first translations that count as sensible, '|' between
};

// Frequent English words and what a Spanish speaker would accept first.
const Expectation kEnglish[] = {
    {"time", "tiempo|vez|hora"}, {"person", "persona"}, {"year", "año"},
    {"way", "manera|camino|modo|forma|vía"}, {"day", "día"}, {"thing", "cosa"},
    {"man", "hombre"}, {"world", "mundo"}, {"life", "vida"}, {"hand", "mano"},
    {"part", "parte|pieza"}, {"child", "niño|hijo|crío"}, {"eye", "ojo"}, {"woman", "mujer"},
    {"place", "lugar|sitio|poner|colocar"}, {"work", "trabajo|trabajar|obra|funcionar"},
    {"week", "semana"}, {"case", "caso"}, {"point", "punto"}, {"government", "gobierno"},
    {"company", "compañía|empresa"}, {"number", "número"}, {"group", "grupo"},
    {"problem", "problema"}, {"fact", "hecho"}, {"house", "casa"}, {"water", "agua"},
    {"book", "libro"}, {"dog", "perro"}, {"cat", "gato"}, {"car", "coche|carro|auto|automóvil"},
    {"city", "ciudad"}, {"country", "país"}, {"money", "dinero"}, {"school", "escuela|colegio"},
    {"friend", "amigo"}, {"family", "familia"}, {"night", "noche"}, {"door", "puerta"},
    {"table", "mesa|tabla"}, {"word", "palabra"}, {"name", "nombre"}, {"head", "cabeza"},
    {"light", "luz|ligero"}, {"home", "casa|hogar"}, {"food", "comida|alimento"},
    {"be", "ser|estar"}, {"have", "tener|haber"}, {"do", "hacer"}, {"say", "decir"},
    {"get", "conseguir|obtener|coger|recibir"}, {"make", "hacer|realizar|fabricar"},
    {"go", "ir"}, {"know", "saber|conocer"}, {"take", "tomar|coger|llevar"}, {"see", "ver"},
    {"come", "venir"}, {"think", "pensar|creer"}, {"look", "mirar|parecer"},
    {"want", "querer|desear"}, {"give", "dar"}, {"use", "usar|utilizar|uso"},
    {"find", "encontrar|hallar"}, {"tell", "decir|contar"}, {"ask", "preguntar|pedir"},
    {"seem", "parecer"}, {"feel", "sentir"}, {"try", "intentar|probar|tratar"},
    {"leave", "dejar|salir|irse|marcharse"}, {"call", "llamar|llamada"},
    {"speak", "hablar"}, {"eat", "comer"}, {"sleep", "dormir"}, {"write", "escribir"},
    {"read", "leer"}, {"run", "correr"}, {"buy", "comprar"}, {"open", "abrir|abierto"},
    {"good", "bueno"}, {"new", "nuevo"}, {"first", "primero|primer"}, {"last", "último"},
    {"long", "largo"}, {"great", "grande|gran"}, {"little", "pequeño|poco"},
    {"own", "propio"}, {"other", "otro"}, {"old", "viejo|antiguo"},
    {"right", "derecho|derecha|correcto"}, {"big", "grande|gran"}, {"high", "alto"},
    {"different", "diferente|distinto"}, {"small", "pequeño"}, {"large", "grande"},
    {"next", "próximo|siguiente"}, {"early", "temprano|pronto"}, {"young", "joven"},
    {"important", "importante"}, {"bad", "malo|mal"}, {"same", "mismo"},
    {"happy", "feliz|contento"}, {"red", "rojo"}, {"white", "blanco"}, {"black", "negro"},
    {"of", "de"}, {"in", "en"}, {"for", "para|por"}, {"with", "con"}, {"without", "sin"},
    {"from", "de|desde"}, {"and", "y"}, {"or", "o"}, {"but", "pero|sino"},
    {"because", "porque"}, {"if", "si"}, {"when", "cuando"}, {"very", "muy"},
    {"now", "ahora"}, {"always", "siempre"}, {"never", "nunca|jamás"}, {"here", "aquí|acá"},
    {"there", "allí|ahí|allá"}, {"today", "hoy"}, {"yesterday", "ayer"},
    {"I", "yo"}, {"you", "tú|usted"}, {"he", "él"}, {"she", "ella"}, {"we", "nosotros"},
    {"they", "ellos"}, {"my", "mi"}, {"the", "el"}, {"a", "un|uno"},
    // Homographs: the everyday sense first.
    {"train", "tren"}, {"spring", "primavera|muelle|manantial"}, {"mouth", "boca"},
    {"watch", "reloj|mirar|ver"}, {"ring", "anillo|sonar|llamar"}, {"match", "partido|cerilla|fósforo"},
    {"park", "parque|aparcar|estacionar"}, {"kind", "amable|tipo|clase"}, {"rest", "descanso|descansar|resto"},
    {"close", "cerrar|cerca"}, {"live", "vivir"}, {"bank", "banco"}, {"fair", "justo|feria"},
    {"play", "jugar|tocar|obra"}, {"rock", "roca"}, {"letter", "carta|letra"},
    {"glass", "vaso|vidrio|cristal"}, {"change", "cambiar|cambio"}, {"end", "fin|final|terminar|acabar"},
    {"order", "orden|pedido|pedir|ordenar"}, {"can", "poder"}, {"must", "deber|tener que"},
    {"may", "poder"}, {"should", "deber|debería"}, {"become", "hacerse|volverse|convertirse en|llegar a ser|ponerse"},
    {"no", "no|ninguno"}, {"not", "no"}, {"yes", "sí"}, {"this", "este|esto|esta"}, {"that", "ese|eso|que|aquel|esa"},
    // Nationalities, typed capitalised as English writes them.
    {"German", "alemán"}, {"French", "francés"}, {"English", "inglés"}, {"Spanish", "español"},
    {"Italian", "italiano"}, {"Chinese", "chino"}, {"Russian", "ruso"}, {"Mexican", "mexicano"},
    // More frequent words.
    {"mother", "madre"}, {"father", "padre"}, {"brother", "hermano"}, {"sister", "hermana"},
    {"daughter", "hija"}, {"son", "hijo"}, {"wife", "esposa|mujer"}, {"husband", "marido|esposo"},
    {"boy", "niño|chico|muchacho"}, {"girl", "niña|chica|muchacha"}, {"king", "rey"}, {"queen", "reina"},
    {"meat", "carne"}, {"bread", "pan"}, {"milk", "leche"}, {"wine", "vino"}, {"beer", "cerveza"},
    {"coffee", "café"}, {"tea", "té"}, {"fish", "pez|pescado|pescar"}, {"apple", "manzana"},
    {"egg", "huevo"}, {"tree", "árbol"}, {"flower", "flor"}, {"sun", "sol"}, {"moon", "luna"},
    {"sea", "mar"}, {"river", "río"}, {"mountain", "montaña|monte"}, {"street", "calle"},
    {"shop", "tienda"}, {"store", "tienda|almacén"}, {"doctor", "médico|doctor"}, {"teacher", "profesor|maestro"},
    {"student", "estudiante|alumno"}, {"widow", "viuda"}, {"nun", "monja"}, {"duchess", "duquesa"}, {"love", "amor|querer|amar"}, {"heart", "corazón"}, {"blood", "sangre"},
    {"bed", "cama"}, {"chair", "silla"}, {"window", "ventana"}, {"room", "habitación|cuarto|sala"},
    {"kitchen", "cocina"}, {"hour", "hora"}, {"minute", "minuto"}, {"month", "mes"}, {"morning", "mañana"},
    {"evening", "tarde|noche"}, {"summer", "verano"}, {"winter", "invierno"}, {"rain", "lluvia|llover"},
    {"snow", "nieve|nevar"}, {"cold", "frío|resfriado"}, {"hot", "caliente|caluroso"}, {"beautiful", "hermoso|bonito|bello"},
    {"ugly", "feo"}, {"easy", "fácil"}, {"difficult", "difícil"}, {"cheap", "barato"}, {"expensive", "caro"},
    {"rich", "rico"}, {"poor", "pobre"}, {"sad", "triste"}, {"tired", "cansado"}, {"hungry", "hambriento"},
    {"open", "abrir|abierto"}, {"close", "cerrar|cerca"}, {"begin", "empezar|comenzar"}, {"finish", "terminar|acabar"},
    {"learn", "aprender"}, {"teach", "enseñar"}, {"help", "ayudar|ayuda"}, {"wait", "esperar"}, {"hope", "esperar|esperanza"},
    {"need", "necesitar|necesidad"}, {"walk", "caminar|andar|pasear"}, {"drink", "beber|bebida|tomar"},
    {"sing", "cantar"}, {"dance", "bailar|baile"}, {"swim", "nadar"}, {"fly", "volar|mosca"}, {"drive", "conducir|manejar"},
    {"pay", "pagar"}, {"sell", "vender"}, {"send", "enviar|mandar"}, {"bring", "traer"}, {"carry", "llevar"},
    {"forget", "olvidar"}, {"remember", "recordar|acordarse"}, {"understand", "entender|comprender"},
    {"between", "entre"}, {"under", "debajo de|bajo"}, {"after", "después|después de|tras"}, {"before", "antes|antes de|ante"},
    {"again", "otra vez|de nuevo"}, {"also", "también"}, {"only", "solo|sólo|solamente|único"}, {"still", "todavía|aún|quieto"},
    {"why", "por qué"}, {"how", "cómo"}, {"what", "qué|lo que"}, {"who", "quién|quien|que"}, {"where", "dónde|donde"},
};

// Frequent Spanish words and what an English speaker would accept first.
const Expectation kSpanish[] = {
    {"ser", "be"}, {"estar", "be"}, {"haber", "have|be"}, {"tener", "have"},
    {"hacer", "do|make"}, {"poder", "can|be able|may"}, {"decir", "say|tell"},
    {"ir", "go"}, {"ver", "see"}, {"dar", "give"}, {"saber", "know"}, {"querer", "want|love"},
    {"llegar", "arrive|come|reach"}, {"pasar", "pass|happen|spend"},
    {"deber", "must|have to|owe|should"}, {"poner", "put|place|set"},
    {"parecer", "seem|look"}, {"quedar", "remain|stay|be left"}, {"creer", "believe|think"},
    {"hablar", "speak|talk"}, {"llevar", "carry|take|wear"}, {"dejar", "leave|let|allow"},
    {"seguir", "follow|continue"}, {"encontrar", "find|meet"}, {"llamar", "call"},
    {"venir", "come"}, {"pensar", "think"}, {"salir", "go out|leave|come out|exit"},
    {"volver", "return|come back|go back"}, {"tomar", "take|drink|have"},
    {"conocer", "know|meet"}, {"vivir", "live"}, {"sentir", "feel|regret"},
    {"mirar", "look|watch|look at"}, {"contar", "count|tell"}, {"empezar", "begin|start"},
    {"esperar", "wait|hope|expect"}, {"buscar", "look for|search|seek"},
    {"trabajar", "work"}, {"escribir", "write"}, {"perder", "lose|miss"},
    {"entender", "understand"}, {"pedir", "ask|ask for|order|request"},
    {"recibir", "receive|get"}, {"recordar", "remember|remind|recall"},
    {"necesitar", "need"}, {"leer", "read"}, {"abrir", "open"}, {"comer", "eat"},
    {"beber", "drink"}, {"dormir", "sleep"}, {"comprar", "buy|purchase"},
    {"tiempo", "time|weather"}, {"año", "year"}, {"día", "day"}, {"vez", "time"},
    {"casa", "house|home"}, {"hombre", "man"}, {"mujer", "woman|wife"}, {"vida", "life"},
    {"mundo", "world"}, {"parte", "part"}, {"niño", "child|boy|kid"},
    {"país", "country"}, {"lugar", "place"}, {"persona", "person"}, {"hora", "hour|time"},
    {"trabajo", "work|job"}, {"mano", "hand"}, {"momento", "moment"},
    {"manera", "way|manner"}, {"cosa", "thing"}, {"agua", "water"},
    {"gobierno", "government"}, {"noche", "night"}, {"ciudad", "city|town"},
    {"padre", "father"}, {"madre", "mother"}, {"hijo", "son|child"}, {"guerra", "war"},
    {"historia", "history|story"}, {"palabra", "word"}, {"nombre", "name|noun"},
    {"libro", "book"}, {"perro", "dog"}, {"gato", "cat"}, {"coche", "car"},
    {"calle", "street"}, {"puerta", "door"}, {"mesa", "table"}, {"amigo", "friend"},
    {"familia", "family"}, {"chica", "girl"}, {"chico", "boy"},
    {"grande", "big|large|great"}, {"bueno", "good"}, {"nuevo", "new"},
    {"pequeño", "small|little"}, {"mismo", "same"}, {"otro", "other|another"},
    {"largo", "long"}, {"alto", "high|tall"}, {"viejo", "old"}, {"joven", "young"},
    {"último", "last"}, {"pobre", "poor"}, {"rojo", "red"}, {"blanco", "white"},
    {"negro", "black"}, {"feliz", "happy"}, {"fácil", "easy"}, {"difícil", "difficult|hard"},
    {"y", "and"}, {"o", "or"}, {"pero", "but"}, {"porque", "because"}, {"si", "if|whether"},
    {"cuando", "when"}, {"donde", "where"}, {"muy", "very"}, {"más", "more"},
    {"también", "also|too"}, {"ahora", "now"}, {"siempre", "always"}, {"nunca", "never"},
    {"aquí", "here"}, {"hoy", "today"}, {"ayer", "yesterday"}, {"con", "with"},
    {"sin", "without"}, {"para", "for|to"}, {"de", "of|from"}, {"en", "in|on|at"},
    {"yo", "I"}, {"tú", "you"}, {"él", "he"}, {"ella", "she"}, {"nosotros", "we"},
    // Accent pairs: each spelling its own word.
    {"sí", "yes"}, {"el", "the"}, {"tu", "your"}, {"mas", "but"}, {"té", "tea"}, {"te", "you|yourself"},
    {"qué", "what"}, {"que", "that|which|who"}, {"cómo", "how"}, {"como", "like|as|how"}, {"dónde", "where"},
    {"mí", "me"}, {"mi", "my"}, {"aún", "still|yet"}, {"cuándo", "when"}, {"quién", "who"},
    // Homographs: the everyday sense first.
    {"vino", "wine"}, {"sobre", "on|over|about|upon|envelope"}, {"bajo", "under|low|short|below"},
    {"llama", "flame|llama|call"}, {"banco", "bank|bench"}, {"planta", "plant|floor"}, {"carta", "letter|card|menu"},
    {"nada", "nothing"}, {"cerca", "near|close|nearby"}, {"hoja", "leaf|sheet"}, {"tienda", "shop|store"},
    {"carne", "meat"}, {"eso", "that"}, {"esto", "this"}, {"poco", "little|few"}, {"mucho", "much|a lot|a lot of|many"},
    {"médico", "doctor"}, {"señor", "gentleman|sir|Mr.|man|lord"}, {"señora", "lady|madam|Mrs.|woman"},
    {"mal", "badly|bad|evil|wrong"}, {"bien", "well|good|fine"}, {"ya", "already|now"},
    // Feminine nouns, with a woman's word.
    {"viuda", "widow"}, {"monja", "nun"}, {"duquesa", "duchess"}, {"reina", "queen"}, {"actriz", "actress"},
    {"hija", "daughter"}, {"hermana", "sister"}, {"tía", "aunt"}, {"abuela", "grandmother|grandma"},
    {"princesa", "princess"}, {"esposa", "wife"}, {"novia", "girlfriend|bride|fiancée"}, {"camarera", "waitress"},
    {"niña", "girl|child"}, {"madrina", "godmother"}, {"sobrina", "niece"}, {"nieta", "granddaughter"},
    // Nationalities, typed as English writes them.
    {"alemán", "German"}, {"inglés", "English"}, {"francés", "French"}, {"español", "Spanish"},
    {"italiano", "Italian"}, {"mexicano", "Mexican"}, {"chino", "Chinese"}, {"ruso", "Russian"},
    {"japonés", "Japanese"}, {"americano", "American"},
    // More frequent words.
    {"hermano", "brother"}, {"pan", "bread"}, {"leche", "milk"}, {"café", "coffee"}, {"cerveza", "beer"},
    {"árbol", "tree"}, {"flor", "flower"}, {"sol", "sun"}, {"luna", "moon"}, {"mar", "sea"}, {"río", "river"},
    {"montaña", "mountain"}, {"cama", "bed"}, {"silla", "chair"}, {"ventana", "window"}, {"cocina", "kitchen|cooker"},
    {"mes", "month"}, {"semana", "week"}, {"mañana", "morning|tomorrow"}, {"tarde", "afternoon|late|evening"},
    {"verano", "summer"}, {"invierno", "winter"}, {"lluvia", "rain"}, {"frío", "cold"}, {"caliente", "hot|warm"},
    {"bonito", "pretty|nice|beautiful"}, {"feo", "ugly"}, {"barato", "cheap"}, {"caro", "expensive|dear"},
    {"rico", "rich|tasty|delicious"}, {"triste", "sad"}, {"cansado", "tired"}, {"ayudar", "help"},
    {"aprender", "learn"}, {"enseñar", "teach|show"}, {"cantar", "sing"}, {"bailar", "dance"}, {"nadar", "swim"},
    {"pagar", "pay"}, {"vender", "sell"}, {"traer", "bring"}, {"olvidar", "forget"}, {"jugar", "play"},
    {"correr", "run"}, {"andar", "walk"}, {"caminar", "walk"}, {"entre", "between|among"}, {"después", "after|afterwards|later"},
    {"antes", "before"}, {"todavía", "still|yet"}, {"solo", "alone|only|lonely"}, {"porque", "because"},
    {"algo", "something"}, {"todo", "all|everything"}, {"cada", "each|every"}, {"nunca", "never"},
};

class Quality : public BuiltDictionaries {
protected:
    // The first item of the word's entry without its remarks, in UTF-8.
    static std::string FirstTranslation(const std::string& utf8) {
        DictionaryRecord r{};
        if (!FindWord(ShortString(Utf8ToCp437(utf8)), r)) return "(not found)";
        ParsedEntry p{};
        ParseEntry(r.Text, p);
        ShortString lines[kMaxEntryLines + 1];
        uint8_t count = 0;
        LayOutEntry(r.Headword, p, 74, lines, count);
        if (p.ItemCount == 0) return "(no items)";
        const SelectableItem& it = p.Items[0];
        return Plain(std::string(lines[it.Line].View().substr(size_t(it.Column - 1), it.Length)));
    }
    // The same as it is typed for the word: in the word's form where the
    // first item is of a sense it inflects (hecho: done, its participle).
    static std::string TypedFirstTranslation(const std::string& utf8) {
        const ShortString word(Utf8ToCp437(utf8));
        DictionaryRecord r{};
        if (!FindWord(word, r)) return "(not found)";
        ParsedEntry p{};
        ParseEntry(r.Text, p);
        ShortString lines[kMaxEntryLines + 1];
        uint8_t count = 0, senses[kMaxEntryLines + 1];
        LayOutEntry(r.Headword, p, 74, lines, count, senses);
        if (p.ItemCount == 0) return "(no items)";
        const TypedItem typed = TypeItem(word, r, p, lines, count, senses, 1);
        return typed.inflected ? Cp437ToUtf8(typed.text.View()) : FirstTranslation(utf8);
    }

    // Every item of the word's entry, remarks left out, in UTF-8.
    static std::vector<std::string> Items(const DictionaryRecord& r) {
        ParsedEntry p{};
        ParseEntry(r.Text, p);
        ShortString lines[kMaxEntryLines + 1];
        uint8_t count = 0;
        LayOutEntry(r.Headword, p, 74, lines, count);
        std::vector<std::string> out;
        for (int i = 0; i < p.ItemCount; ++i) {
            const SelectableItem& it = p.Items[i];
            out.push_back(Plain(std::string(lines[it.Line].View().substr(size_t(it.Column - 1), it.Length))));
        }
        return out;
    }
    // An item without its remarks and outer blanks, in UTF-8.
    static std::string Plain(const std::string& item) {
        std::string plain;
        int depth = 0;
        for (char c : item) {
            if (c == '(') ++depth;
            else if (c == ')') depth = depth ? depth - 1 : 0;
            else if (!depth) plain += c;
        }
        const size_t a = plain.find_first_not_of(' '), b = plain.find_last_not_of(' ');
        return a == std::string::npos ? "" : Cp437ToUtf8(plain.substr(a, b - a + 1));
    }

    // The form (UTF-8) finds its headword in the selected dictionary: the
    // window opens on the headword's entry, or, for a form that is also a
    // headword (traje, written), on its own entry while its other word is
    // still known as the form's.
    static void ExpectFormReaches(const char* form, const char* headword) {
        DictionaryRecord r{};
        String<40> word(Utf8ToCp437(form));
        EXPECT_TRUE(FindWord(word, r)) << form;
        if (CompareFolded(r.Headword.View(), word.View()) != 0) {
            EXPECT_EQ(Cp437ToUtf8(r.Headword.View()), headword) << form;
        }
        ASSERT_TRUE(FindInflectedForm(word, r)) << form;
        EXPECT_EQ(Cp437ToUtf8(word.View()), headword) << form;
    }

    static void CheckFirstTranslations(uint8_t direction, const Expectation* list, size_t n) {
        ASSERT_TRUE(SelectDictionary(direction));
        size_t sensible = 0;
        std::ostringstream misses;
        for (size_t i = 0; i < n; ++i) {
            const std::string got = FirstTranslation(list[i].word);
            std::istringstream options(list[i].sensible);
            std::string option;
            bool ok = false;
            while (std::getline(options, option, '|')) ok |= option == got;
            if (ok) ++sensible;
            else misses << "  " << list[i].word << " -> " << got << " (wanted " << list[i].sensible << ")\n";
        }
        std::printf("direction %d: %zu of %zu first translations sensible\n%s", direction, sensible, n,
                    misses.str().c_str());
        EXPECT_EQ(sensible, n) << "every word of the list scores today:\n" << misses.str();
    }
};

TEST_F(Quality, FirstTranslationsOfFrequentEnglishWords) {
    CheckFirstTranslations(0, kEnglish, std::size(kEnglish));
}

TEST_F(Quality, FirstTranslationsOfFrequentSpanishWords) {
    CheckFirstTranslations(1, kSpanish, std::size(kSpanish));
}

// The personal pronouns and the articles, whose entries the compiler writes
// from tables of its own: every form a grammar's tables give for the word is
// offered, the usual one first.
TEST_F(Quality, PronounsAndArticlesOfferEveryForm) {
    struct Case {
        uint8_t direction;
        const char* word;
        const char* first;
        std::vector<const char*> forms;  // each offered somewhere in the entry
    } cases[] = {
        {0, "I", "yo", {"yo"}},
        {0, "you", "tú", {"tú", "usted", "vosotros", "vosotras", "ustedes"}},
        {0, "he", "él", {"él"}},
        {0, "she", "ella", {"ella"}},
        {0, "we", "nosotros", {"nosotros", "nosotras"}},
        {0, "they", "ellos", {"ellos", "ellas"}},
        {0, "my", "mi", {"mi"}},
        {0, "a", "un", {"un", "una"}},
        {1, "yo", "I", {"I"}},
        {1, "tú", "you", {"you"}},
        {1, "él", "he", {"he", "him"}},
        {1, "ella", "she", {"she", "her"}},
        {1, "nosotros", "we", {"we", "us"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SelectDictionary(c.direction));
        DictionaryRecord r{};
        ASSERT_TRUE(FindWord(ShortString(Utf8ToCp437(c.word)), r)) << c.word;
        const std::vector<std::string> items = Items(r);
        std::string shown;
        for (const std::string& item : items) shown += (shown.empty() ? "" : "; ") + item;
        ASSERT_FALSE(items.empty()) << c.word << " has no items";
        EXPECT_EQ(items.front(), c.first) << c.word << ": " << shown;
        for (const char* form : c.forms)
            EXPECT_NE(std::find(items.begin(), items.end(), form), items.end())
                << c.word << " does not offer " << form << ": " << shown;
    }
}

TEST_F(Quality, InflectedFormsFindTheirHeadword) {
    struct Case {
        uint8_t direction;
        const char* form;
        const char* headword;
    } cases[] = {
        {0, "houses", "house"},    {0, "boxes", "box"},      {0, "cities", "city"},
        {0, "walked", "walk"},     {0, "carried", "carry"},   {0, "makes", "make"},
        {0, "went", "go"},         {0, "tries", "try"},        {0, "children", "child"},
        {0, "women", "woman"},     {0, "feet", "foot"},      {0, "took", "take"},
        {0, "mice", "mouse"},   {0, "wrote", "write"},    {0, "bigger", "big"},
        {0, "Houses", "house"},    {0, "knives", "knife"},   {0, "eaten", "eat"},
        {1, "casas", "casa"},      {1, "perros", "perro"},   {1, "rojas", "rojo"},
        {1, "pequeñas", "pequeño"}, {1, "hablo", "hablar"},  {1, "hablamos", "hablar"},
        {1, "habló", "hablar"},    {1, "hablaría", "hablar"}, {1, "hablando", "hablar"},
        {1, "comí", "comer"},      {1, "vivieron", "vivir"}, {1, "tengo", "tener"},
        {1, "hizo", "hacer"},      {1, "dije", "decir"},     {1, "puedo", "poder"},
        {1, "quiero", "querer"},   {1, "vamos", "ir"},       {1, "chicas", "chica"},
        {1, "luces", "luz"},       {1, "Casas", "casa"},     {1, "supe", "saber"},
        {1, "dámelo", "dar"},      {1, "hablándole", "hablar"}, {1, "comerlo", "comer"},
        {1, "dímelo", "decir"},    {1, "llévatelos", "llevar"},
        // Irregular forms and accent pairs a learner meets first.
        {1, "dijo", "decir"},      {1, "tiene", "tener"},    {1, "está", "estar"},
        {1, "estás", "estar"},     {1, "esté", "estar"},     {1, "sé", "saber"},
        {1, "dé", "dar"},          {1, "iba", "ir"},         {1, "somos", "ser"},
        {1, "eres", "ser"},        {1, "habían", "haber"},   {1, "hemos", "haber"},
        {1, "pude", "poder"},      {1, "puso", "poner"},     {1, "vengo", "venir"},
        {1, "salgo", "salir"},     {1, "hecha", "hacer"},    {1, "dicho", "decir"},
        {1, "quise", "querer"},    {1, "traje", "traer"},    {1, "oigo", "oír"},
        {1, "veo", "ver"},         {1, "vuelvo", "volver"},  {1, "pienso", "pensar"},
        {1, "duermo", "dormir"},   {1, "pido", "pedir"},     {1, "sigue", "seguir"},
        {1, "conozco", "conocer"}, {1, "estuvo", "estar"},   {1, "tuve", "tener"},
        {1, "anduve", "andar"},    {1, "cupo", "caber"},     {1, "habrá", "haber"},
        {1, "ciudades", "ciudad"}, {1, "lápices", "lápiz"},  {1, "leyes", "ley"},
        {1, "jóvenes", "joven"},   {1, "buenas", "bueno"},   {1, "mujeres", "mujer"},
        {0, "spoke", "speak"},     {0, "brought", "bring"},  {0, "bought", "buy"},
        {0, "taught", "teach"},    {0, "caught", "catch"},   {0, "sang", "sing"},
        {0, "swum", "swim"},       {0, "written", "write"},  {0, "drove", "drive"},
        {0, "men", "man"},         {0, "teeth", "tooth"},    {0, "geese", "goose"},
        {0, "people", "person"},   {0, "says", "say"},       {0, "studies", "study"},
        {0, "stopped", "stop"},    {0, "better", "good"},    {0, "is", "be"},
        {0, "was", "be"},          {0, "were", "be"},        {0, "has", "have"},
        {0, "did", "do"},          {0, "does", "do"},        {0, "flies", "fly"},
        // More irregular forms each way, accent pairs among them.
        {0, "ran", "run"},         {0, "sat", "sit"},        {0, "stood", "stand"},
        {0, "understood", "understand"}, {0, "told", "tell"}, {0, "heard", "hear"},
        {0, "held", "hold"},       {0, "kept", "keep"},      {0, "slept", "sleep"},
        {0, "began", "begin"},     {0, "drank", "drink"},    {0, "ate", "eat"},
        {0, "gave", "give"},       {0, "knew", "know"},      {0, "chose", "choose"},
        {0, "forgot", "forget"},   {0, "lost", "lose"},      {0, "paid", "pay"},
        {0, "sent", "send"},       {0, "built", "build"},    {0, "wives", "wife"},
        {0, "oxen", "ox"},         {0, "worse", "bad"},      {0, "best", "good"},
        {0, "been", "be"},         {0, "am", "be"},          {0, "are", "be"},
        {0, "found", "find"},      {0, "left", "leave"},     {0, "thought", "think"},
        {1, "hay", "haber"},       {1, "voy", "ir"},         {1, "das", "dar"},
        {1, "estoy", "estar"},     {1, "soy", "ser"},        {1, "tienes", "tener"},
        {1, "quieren", "querer"},  {1, "podemos", "poder"},  {1, "hice", "hacer"},
        {1, "dijeron", "decir"},   {1, "vine", "venir"},     {1, "pongo", "poner"},
        {1, "sabe", "saber"},      {1, "conduje", "conducir"}, {1, "traduzco", "traducir"},
        {1, "muero", "morir"},     {1, "murió", "morir"},    {1, "juego", "jugar"},
        {1, "visto", "ver"},       {1, "vuelto", "volver"},  {1, "roto", "romper"},
        {1, "escrito", "escribir"}, {1, "abierto", "abrir"}, {1, "muerto", "morir"},
        {1, "actrices", "actriz"}, {1, "peces", "pez"},      {1, "voces", "voz"},
        {1, "alemanas", "alemán"}, {1, "inglesas", "inglés"}, {1, "estén", "estar"},
        {1, "dé", "dar"},          {1, "vino", "venir"},     {1, "era", "ser"},
        // A plural before a verb's subjunctive spelt the same.
        {1, "viajes", "viaje"},    {1, "mejores", "mejor"},  {1, "fusiones", "fusión"},
        // A tú imperative with its pronoun: the accent tells the verb.
        {1, "siéntate", "sentar"}, {1, "siéntete", "sentir"}, {1, "vístete", "vestir"},
        {1, "cuídate", "cuidar"},  {1, "sígueme", "seguir"},  {1, "averígualo", "averiguar"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SelectDictionary(c.direction));
        ExpectFormReaches(c.form, c.headword);
    }
}

// A headword that is also a form of another word's verb shows its own
// entry with a sense for that verb, its first translation opened by a
// remark naming it: last, or first where running text mostly means the
// verb (son is "are" in every use, found the past of find).
TEST_F(Quality, AHeadwordThatIsAFormAlsoGivesItsVerb) {
    struct Case {
        uint8_t direction;
        const char* word;
        const char* remark;       // the remark that opens the verb's sense
        const char* translation;  // one of the verb's translations after it ('|' between)
        bool verbFirst;           // the verb's sense comes first
    } cases[] = {
        {0, "found", "(past of find)", "encontrar", true},  {0, "left", "(past of leave)", "dejar", false},
        {0, "saw", "(past of see)", "ver", true},           {0, "felt", "(past of feel)", "sentir", true},
        {0, "thought", "(past of think)", "pensar", true},  {0, "rose", "(past of rise)", "subir|ascender", false},
        {1, "vino", "(form of venir)", "come", false},      {1, "como", "(form of comer)", "eat", false},
        {1, "era", "(form of ser)", "be", true},            {1, "fuera", "(form of ser)", "be", false},
        {1, "hecho", "(form of hacer)", "do", true},        {1, "son", "(form of ser)", "be", true},
        {1, "hace", "(form of hacer)", "do|make", true},    {1, "pasa", "(form of pasar)", "pass|happen", true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SelectDictionary(c.direction));
        DictionaryRecord r{};
        ASSERT_TRUE(FindWord(ShortString(Utf8ToCp437(c.word)), r)) << c.word;
        EXPECT_EQ(Cp437ToUtf8(r.Headword.View()), c.word) << "its own entry";
        ParsedEntry p{};
        ParseEntry(r.Text, p);
        ASSERT_GE(p.SenseCount, 2) << c.word << ": " << Cp437ToUtf8(r.Text.View());
        const std::string verb = Cp437ToUtf8(p.Senses[c.verbFirst ? 0 : p.SenseCount - 1].View());
        EXPECT_EQ(uint8_t(verb[0]), kPosVerb) << c.word << ": " << Cp437ToUtf8(r.Text.View());
        // The remark opens the first translation: never an item alone.
        EXPECT_EQ(verb.rfind(std::string(c.remark) + " ", 1), 1u) << c.word << ": " << verb;
        std::istringstream wanted(c.translation);
        bool given = false;
        for (std::string w; std::getline(wanted, w, '|');)
            given |= (", " + verb.substr(1 + std::string(c.remark).size() + 1) + ",").find(", " + w + ",") !=
                     std::string::npos;
        EXPECT_TRUE(given) << c.word << ": " << verb;
        // The word's own first translation comes first unless the verb's
        // does (the remark is never what is typed), and it is no verb of
        // the conjugator unless it was one.
        EXPECT_NE(FirstTranslation(c.word).find("of "), 0u) << c.word;
        if (c.direction == 1) {
            EXPECT_FALSE(IsPartOfSpeech(r.Code, kPosVerb)) << c.word << " is no verb entry";
        }
    }
    ASSERT_TRUE(SelectDictionary(1));
    DictionaryRecord vino{};
    ASSERT_TRUE(FindWord(ShortString("vino"), vino));
    EXPECT_FALSE(IsPartOfSpeech(vino.Code, kPosVerb)) << "vino is not conjugated as a verb of its own";
}

// An -ing word's nouns and gerunds are its verb's translations as the
// curated table leaves the verb: its first translations first (asking is
// preguntando, as ask is preguntar), its wrong pairs gone (hurl is never
// abalanzar, so hurling is never abalanzando).
TEST_F(Quality, AnIngWordTakesItsVerbAsTheCuratedTableLeavesIt) {
    struct Case {
        const char* word;
        const char* typed;   // its first translation
        const char* before;  // an item offered before...
        const char* after;   // ...this one
        const char* wrong;   // never offered
    } cases[] = {
        {"asking", "preguntando", "preguntando", "pidiendo", nullptr},
        {"playing", "jugando", "jugando", "tocando", nullptr},
        {"trying", "intentando", "intentando", "probando", nullptr},
        {"beating", "vencer", "venciendo", "batiendo", nullptr},
        {"reckoning", "creer", "creer", "calcular", nullptr},
        {"lending", "préstamo", "prestando", "dejando", nullptr},
        {"hurling", "lanzar", "lanzando", "arrojando", "abalanzando"},
    };
    ASSERT_TRUE(SelectDictionary(0));
    for (const Case& c : cases) {
        EXPECT_EQ(FirstTranslation(c.word), c.typed) << c.word;
        DictionaryRecord r{};
        ASSERT_TRUE(FindWord(ShortString(Utf8ToCp437(c.word)), r)) << c.word;
        const std::vector<std::string> items = Items(r);
        const auto before = std::find(items.begin(), items.end(), c.before), after = std::find(items.begin(), items.end(), c.after);
        EXPECT_TRUE(before < after && after != items.end()) << c.word << ": " << Cp437ToUtf8(r.Text.View());
        if (c.wrong) {
            EXPECT_EQ(std::find(items.begin(), items.end(), c.wrong), items.end()) << c.word << ": " << Cp437ToUtf8(r.Text.View());
        }
    }
}

// An infinitive used as an -ing word's noun (el fumar) is shown and typed
// bare, with no gender beside it as the nouns have theirs: a remark beside
// a verb reads as a mistake.
TEST_F(Quality, AnInfinitiveUsedAsANounIsShownBare) {
    struct Case {
        const char* word;
        const char* typed;       // its first translation
        const char* infinitive;  // an infinitive of its noun sense
        const char* noun;        // a noun of that sense with its gender, or nullptr
    } cases[] = {
        {"smoking", "fumar", "fumar", nullptr},
        {"baking", "hornear", "hornear", nullptr},
        {"mourning", "luto", "llorar", "luto (m)"},
        {"lending", "préstamo", "prestar", "préstamo (m)"},
    };
    ASSERT_TRUE(SelectDictionary(0));
    for (const Case& c : cases) {
        EXPECT_EQ(FirstTranslation(c.word), c.typed) << c.word;
        DictionaryRecord r{};
        ASSERT_TRUE(FindWord(ShortString(Utf8ToCp437(c.word)), r)) << c.word;
        ParsedEntry p{};
        ParseEntry(r.Text, p);
        ShortString lines[kMaxEntryLines + 1];
        uint8_t count = 0;
        LayOutEntry(r.Headword, p, 73, lines, count);
        std::vector<std::string> shown;  // the items as the window shows them, remarks and all
        for (int i = 1; i <= p.ItemCount; ++i) {
            const std::string item = Cp437ToUtf8(std::string(ItemText(p, i, lines, count).View()));
            shown.push_back(item.substr(item.find_first_not_of(' ')));
        }
        const std::string text = Cp437ToUtf8(r.Text.View());
        EXPECT_TRUE(std::count(shown.begin(), shown.end(), c.infinitive)) << c.word << ": " << text;
        if (c.noun) {
            EXPECT_TRUE(std::count(shown.begin(), shown.end(), c.noun)) << c.word << ": " << text;
        }
    }
}

// Where the curated table's first lines name two or more senses of a
// headword, the entry shows them in the order of those lines, whichever
// sense the sources made first (cubierto: covered before cutlery; a sense
// added to a word never jumps ahead of the one its earlier line puts
// first). Phrase lines go to the sense that holds them and are left out.
TEST_F(Quality, CuratedSensesComeInTheTablesOrder) {
    const std::map<std::string, uint8_t> kCodes = {
        {"n", kPosNoun}, {"vblex", kPosVerb}, {"adj", kPosAdjective}, {"adv", kPosAdverb}, {"pr", kPosPreposition},
        {"cnjcoo", kPosConjunction}, {"cnjsub", kPosConjunction}, {"prn", kPosPronoun}, {"det", kPosArticle},
        {"ij", kPosInterjection}};
    std::ifstream in(std::string(LEX_SOURCE_DIR) + "/tools/dictc/curated.txt");
    ASSERT_TRUE(in);
    std::map<std::pair<uint8_t, std::string>, std::vector<uint8_t>> named;  // (direction, headword) -> senses in order
    std::vector<std::pair<uint8_t, std::string>> headwords;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string x; std::getline(fields, x, '|');) {
            const size_t a = x.find_first_not_of(' '), b = x.find_last_not_of(' ');
            f.push_back(a == std::string::npos ? "" : x.substr(a, b - a + 1));
        }
        if (f.size() < 4 || f[2] != "first" || !kCodes.count(f[3])) continue;
        const std::pair<uint8_t, std::string> key{f[0] == "es" ? 1 : 0, f[1]};
        std::vector<uint8_t>& senses = named[key];
        if (senses.empty()) headwords.push_back(key);
        if (std::find(senses.begin(), senses.end(), kCodes.at(f[3])) == senses.end()) senses.push_back(kCodes.at(f[3]));
    }
    int checked = 0;
    for (const auto& key : headwords) {
        const std::vector<uint8_t>& table = named[key];
        if (table.size() < 2) continue;
        ASSERT_TRUE(SelectDictionary(key.first));
        DictionaryRecord r{};
        ASSERT_TRUE(FindWord(ShortString(Utf8ToCp437(key.second)), r)) << key.second;
        ASSERT_EQ(Cp437ToUtf8(r.Headword.View()), key.second);
        ParsedEntry p{};
        ParseEntry(r.Text, p);
        // The entry's senses of the parts of speech the table names, each
        // once, in the entry's order (a masculine or feminine noun is a noun).
        std::vector<uint8_t> shown;
        for (int k = 0; k < p.SenseCount && p.SenseCount > 1; ++k) {
            uint8_t code = uint8_t(p.Senses[k].At(1));
            if (code == kPosMasculineNoun || code == kPosFeminineNoun) code = kPosNoun;
            if (std::count(table.begin(), table.end(), code) && !std::count(shown.begin(), shown.end(), code))
                shown.push_back(code);
        }
        std::vector<uint8_t> wanted;
        for (uint8_t code : table)
            if (std::count(shown.begin(), shown.end(), code)) wanted.push_back(code);
        EXPECT_EQ(shown, wanted) << key.second << ": " << Cp437ToUtf8(r.Text.View());
        checked += shown.size() > 1;
    }
    std::printf("curated headwords with two senses or more in order: %d\n", checked);
    ASSERT_TRUE(SelectDictionary(1));
    EXPECT_EQ(FirstTranslation("cubierto"), "covered");
    DictionaryRecord r{};
    ASSERT_TRUE(FindWord(ShortString("cubierto"), r));
    const std::vector<std::string> items = Items(r);
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[1], "cutlery") << Cp437ToUtf8(r.Text.View());
}

// FreeDict's leftovers: compounds cut to their first word (sea lion: foca
// under sea), translations under a sense of another part of speech, and
// its errors, are not in the entries; the sound translations stay.
TEST_F(Quality, FreeDictLeftoversAreNotInTheEntries) {
    struct Case {
        uint8_t direction;
        const char* word;
        const char* absent;   // no item of the entry is this
        const char* present;  // some item is this ("" for none to check)
    } cases[] = {
        {0, "she", "osa", "ella"},          {0, "she", "loba", "ella"},
        {0, "son", "yerno", "hijo"},        {0, "sea", "foca", "mar"},
        {0, "water", "acuarela", "agua"},   {0, "hand", "bolsa", "mano"},
        {0, "apple", "manzano", "manzana"}, {0, "bank", "billete de banco", "banco"},
        {1, "creer", "create", "believe"},  {1, "sobre", "envelope", "on"},
        // Abbreviations leak no more into the entries of words.
        {0, "may", "may.", "poder"},        {0, "gentleman", "sres.", ""},
        {0, "unit", "ud.", ""},             {0, "Zealander", "hace...", ""},
        // FreeDict's verbs of English words the analyser knows only as
        // nouns go under a verb sense WordNet knows, not away.
        {0, "lift", "", "levantar"},        {0, "aid", "", "ayudar"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SelectDictionary(c.direction));
        DictionaryRecord r{};
        ASSERT_TRUE(FindWord(ShortString(Utf8ToCp437(c.word)), r)) << c.word;
        const std::vector<std::string> items = Items(r);
        std::string all;
        for (const std::string& i : items) all += i + "; ";
        EXPECT_EQ(std::count(items.begin(), items.end(), c.absent), 0) << c.word << ": " << all;
        if (*c.present) {
            EXPECT_EQ(std::count(items.begin(), items.end(), c.present), 1) << c.word << ": " << all;
        }
    }
    // Verb senses hold verbs: the nouns FreeDict put there have gone.
    struct VerbCase {
        const char* word;
        const char* noun;
    } verbs[] = {{"want", "necesidad"}, {"buy", "compra"}, {"feel", "sentimiento"}};
    ASSERT_TRUE(SelectDictionary(0));
    for (const VerbCase& c : verbs) {
        DictionaryRecord r{};
        ASSERT_TRUE(FindWord(ShortString(c.word), r)) << c.word;
        ParsedEntry p{};
        ParseEntry(r.Text, p);
        for (int k = 0; k < p.SenseCount; ++k) {
            const std::string sense = Cp437ToUtf8(p.Senses[k].View());
            const bool verbSense = p.SenseCount == 1 ? IsPartOfSpeech(r.Code, kPosVerb) : uint8_t(sense[0]) == kPosVerb;
            if (verbSense) {
                EXPECT_EQ((sense + ",").find(std::string(c.noun) + ","), std::string::npos) << c.word << ": " << sense;
            }
        }
    }
}

// Into English, a sense FreeDict confirms comes before one it does not:
// these Spanish words are mostly used in the sense of their first
// translation here, which is not the sense the English words' usage counts
// would put first.
TEST_F(Quality, TheSenseFreeDictConfirmsComesFirst) {
    const Expectation cases[] = {
        {"periódico", "newspaper"}, {"primo", "cousin"},  {"postal", "postcard"}, {"vale", "okay|ok"},
        {"propietario", "owner"},   {"viudo", "widower"}, {"rosa", "rose"},       {"atractivo", "attractive"},
    };
    CheckFirstTranslations(1, cases, std::size(cases));
}

// Usage examples and broken phrases are no headwords; set phrases, sayings
// and terms of four words or more stay; a phrase whose translation was
// broken gives the mended one first.
TEST_F(Quality, PhraseHeadwordsAreSetPhrasesNotExamples) {
    struct Case {
        uint8_t direction;
        const char* phrase;
        const char* first;  // nullptr: no headword of this spelling
    } cases[] = {
        {1, "a través de la carretera", nullptr},
        {1, "ayudar a poner la mesa", nullptr},
        {1, "a costa de lo sea", nullptr},
        {0, "help to set the table", nullptr},
        {0, "at the bottom of the sea", nullptr},
        {0, "by the expense of", nullptr},
        {1, "a lo largo de", "along"},
        {1, "a quien madruga Dios le ayuda", "the early bird catches the worm"},
        {1, "aceite de hígado de bacalao", "cod-liver oil"},
        {0, "every cloud has a silver lining", "no hay mal que por bien no venga"},
        {0, "all of a sudden", "de repente"},
        {1, "venta al por mayor", "wholesale"},
        {1, "volver a la acción", "return to action"},
        {0, "every now and again", "de vez en cuando"},
        {0, "on a small scale", "a pequeña escala"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SelectDictionary(c.direction));
        DictionaryRecord r{};
        const bool found = FindWord(ShortString(Utf8ToCp437(c.phrase)), r) &&
                           Cp437ToUtf8(r.Headword.View()) == c.phrase;
        if (!c.first) {
            EXPECT_FALSE(found) << c.phrase;
            continue;
        }
        EXPECT_TRUE(found) << c.phrase;
        EXPECT_EQ(FirstTranslation(c.phrase), c.first) << c.phrase;
    }
}

// A headword no source classes gets the part of speech its form and its
// translations tell: an infinitive with verb translations is a verb, a word
// whose translations are mostly of one kind is of that kind (a Spanish
// word other than an infinitive is never a verb), a capitalised word with
// capitalised translations is a name.
TEST_F(Quality, HeadwordsNoSourceClassesGetAPartOfSpeech) {
    struct Case {
        uint8_t direction;
        const char* word;
        uint8_t pos;
    } cases[] = {
        {1, "besar", kPosVerb},     {1, "bravo", kPosAdjective}, {1, "canapé", kPosNoun},
        {1, "aguijón", kPosNoun},   {1, "cafetera", kPosNoun},   {1, "Castilla", kPosNoun},
        {0, "Thames", kPosNoun},    {0, "periodical", kPosNoun},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SelectDictionary(c.direction));
        DictionaryRecord r{};
        ASSERT_TRUE(FindWord(ShortString(Utf8ToCp437(c.word)), r)) << c.word;
        EXPECT_TRUE(IsPartOfSpeech(r.Code, c.pos)) << c.word << ": code " << int(r.Code);
    }
}

// A Spanish participle used as an adjective is translated by an English
// participle, not by its verb (preocupado is worried, not worry); its
// feminine and plural find it, and its verb is still a sense of its entry.
TEST_F(Quality, ParticiplesUsedAsAdjectivesGiveTheEnglishParticiple) {
    const Expectation cases[] = {
        {"preocupado", "worried"},  {"sentado", "seated"},    {"sorprendido", "surprised"},
        {"asustado", "scared|frightened"}, {"relajado", "relaxed"}, {"preocupadas", "worried"},
        {"interesada", "interested"}, {"cansado", "tired"},
    };
    CheckFirstTranslations(1, cases, std::size(cases));
    DictionaryRecord r{};
    ASSERT_TRUE(FindWord(ShortString("preocupado"), r));
    EXPECT_NE(Cp437ToUtf8(r.Text.View()).find("(form of preocupar"), std::string::npos) << Cp437ToUtf8(r.Text.View());
}

// A verb the analyser does not know has the forms of its conjugation model,
// which must then be the right one: mintió and nieva only if mentir and
// nevar change their stem, desconozco only with -zc-, and recompenso only
// if its ending does not make it pensar's.
TEST_F(Quality, VerbsTheAnalyserLacksHaveTheirForms) {
    struct Case {
        const char* form;
        const char* headword;
    } cases[] = {
        {"besó", "besar"},        {"cállate", "callar"},       {"desayuné", "desayunar"},
        {"mintió", "mentir"},     {"nieva", "nevar"},          {"desconozco", "desconocer"},
        {"recompenso", "recompensar"}, {"esquío", "esquiar"},   {"atrevo", "atreverse"},
    };
    ASSERT_TRUE(SelectDictionary(1));
    for (const Case& c : cases) {
        DictionaryRecord r{};
        ASSERT_TRUE(FindWord(ShortString(Utf8ToCp437(c.form)), r)) << c.form;
        EXPECT_EQ(Cp437ToUtf8(r.Headword.View()), c.headword) << c.form;
    }
    // English verbs the analyser knows only as nouns, or not at all, have
    // their regular forms.
    const Case english[] = {
        {"lied", "lie"},     {"lying", "lie"},     {"staring", "stare"},   {"opposes", "oppose"},
        {"lifted", "lift"},  {"stopped", "stop"},  {"tossing", "toss"},
    };
    ASSERT_TRUE(SelectDictionary(0));
    for (const Case& c : english) ExpectFormReaches(c.form, c.headword);
}

// The held-out lists of tests/fixtures/quality: words of moderate
// frequency and forms as they occur in text, written with their acceptable
// answers before anyone looked at what the dictionaries give (see the
// folder's README for how and what they first measured).
class HeldOut : public Quality {
protected:
    // Each list held at what it scores: the words it misses today, named,
    // so that any other miss fails. A list not named here misses nothing.
    static inline const std::map<std::string, std::set<std::string>> kAcceptedMisses = {
        {"en_a.tsv", {"pull"}},
        {"en_b.tsv", {"smile"}},
        {"es_c.tsv", {"bastante"}},
        {"en_c.tsv", {"discuss"}},
        {"en_d.tsv", {"trust", "vote", "pause", "likewise"}},
        {"es_forms_a.tsv", {"hay"}},
        {"es_forms_b.tsv", {"inglesa"}},
        {"es_forms_d.tsv", {"gran", "vete"}},
        {"en_forms_d.tsv", {"fewer", "eldest"}},
    };
    struct Row {
        std::string word;
        std::vector<std::string> accepted;
    };
    static std::vector<Row> Read(const std::string& name) {
        std::ifstream in(std::string(LEX_SOURCE_DIR) + "/tests/fixtures/quality/" + name);
        EXPECT_TRUE(in) << name;
        std::vector<Row> rows;
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') continue;
            const size_t tab = line.find('\t');
            if (tab == std::string::npos) continue;
            Row r{line.substr(0, tab), {}};
            std::istringstream options(line.substr(tab + 1));
            for (std::string o; std::getline(options, o, '|');) r.accepted.push_back(AsciiLower(o));
            rows.push_back(r);
        }
        return rows;
    }
    static bool Accepted(const Row& r, const std::string& got) {
        return std::count(r.accepted.begin(), r.accepted.end(), AsciiLower(got)) > 0;
    }
    // The score, and a failure for each miss the list does not name; an
    // accepted miss that now scores is only noted (the list may be raised).
    static void Report(const std::string& name, size_t good, size_t n, const std::string& misses,
                       const std::vector<std::string>& missed) {
        std::printf("%s: %zu of %zu (%.1f%%)\n%s", name.c_str(), good, n, 100.0 * double(good) / double(n),
                    misses.c_str());
        const auto named = kAcceptedMisses.find(name);
        const std::set<std::string> accepted = named == kAcceptedMisses.end() ? std::set<std::string>() : named->second;
        for (const std::string& word : missed)
            EXPECT_TRUE(accepted.count(word)) << name << ": " << word << " is missed, and no accepted miss\n" << misses;
        for (const std::string& word : accepted)
            if (std::find(missed.begin(), missed.end(), word) == missed.end())
                std::printf("%s: %s, an accepted miss, now scores\n", name.c_str(), word.c_str());
    }
    static void CheckWords(uint8_t direction, const std::string& name) {
        ASSERT_TRUE(SelectDictionary(direction));
        const std::vector<Row> rows = Read(name);
        size_t good = 0;
        std::string misses;
        std::vector<std::string> missed;
        for (const Row& r : rows) {
            const std::string got = TypedFirstTranslation(r.word);
            if (Accepted(r, got)) {
                ++good;
            } else {
                misses += "  " + r.word + " -> " + got + "\n";
                missed.push_back(r.word);
            }
        }
        Report(name, good, rows.size(), misses, missed);
    }
    // A form reaches its word when the window opens on the word's entry, or
    // on an entry of the form's own spelling that names the word in a
    // sense of its own ("(past of find)").
    static void CheckForms(uint8_t direction, const std::string& name) {
        ASSERT_TRUE(SelectDictionary(direction));
        const std::vector<Row> rows = Read(name);
        size_t good = 0;
        std::string misses;
        std::vector<std::string> missed;
        for (const Row& row : rows) {
            DictionaryRecord r{};
            bool reached = false;
            std::string shown = "(not found)";
            if (FindWord(ShortString(Utf8ToCp437(row.word)), r)) {
                shown = Cp437ToUtf8(r.Headword.View());
                const std::string text = AsciiLower(Cp437ToUtf8(r.Text.View()));
                reached = Accepted(row, shown);
                for (const std::string& lemma : row.accepted) reached |= text.find(" of " + lemma + ")") != std::string::npos;
            }
            if (reached) {
                ++good;
            } else {
                misses += "  " + row.word + " -> " + shown + "\n";
                missed.push_back(row.word);
            }
        }
        Report(name, good, rows.size(), misses, missed);
    }
};

TEST_F(HeldOut, FirstTranslationsOfModeratelyFrequentWords) {
    CheckWords(1, "es_a.tsv");
    CheckWords(0, "en_a.tsv");
    CheckWords(1, "es_b.tsv");
    CheckWords(0, "en_b.tsv");
    CheckWords(1, "es_c.tsv");
    CheckWords(0, "en_c.tsv");
    CheckWords(1, "es_d.tsv");
    CheckWords(0, "en_d.tsv");
}

TEST_F(HeldOut, FormsAsTheyOccurInTextReachTheirWord) {
    CheckForms(1, "es_forms_a.tsv");
    CheckForms(0, "en_forms_a.tsv");
    CheckForms(1, "es_forms_b.tsv");
    CheckForms(0, "en_forms_b.tsv");
    CheckForms(1, "es_forms_c.tsv");
    CheckForms(0, "en_forms_c.tsv");
    CheckForms(1, "es_forms_d.tsv");
    CheckForms(0, "en_forms_d.tsv");
}

// American spelling is the headword and the first translation; a British
// spelling is a form that finds the American headword.
TEST_F(Quality, AmericanSpellingLeadsAndBritishFindsIt) {
    struct Case {
        const char* british;
        const char* american;
        const char* spanish;  // its first translation
    } cases[] = {
        {"theatre", "theater", "teatro"}, {"colour", "color", "color"}, {"centre", "center", "centro"},
        {"organise", "organize", "organizar"}, {"honour", "honor", "honrar|honor"},
    };
    // The forms of a British lemma reach the American headword too.
    for (const auto& [form, headword] : {std::pair{"theatres", "theater"}, {"colours", "color"}, {"centres", "center"}}) {
        ASSERT_TRUE(SelectDictionary(0));
        DictionaryRecord r{};
        ASSERT_TRUE(FindWord(ShortString(form), r)) << form;
        EXPECT_EQ(std::string(r.Headword.View()), headword) << form;
    }
    for (const Case& c : cases) {
        ASSERT_TRUE(SelectDictionary(0));
        DictionaryRecord r{};
        ASSERT_TRUE(FindWord(ShortString(c.british), r)) << c.british;
        EXPECT_EQ(std::string(r.Headword.View()), c.american) << c.british;
        ASSERT_TRUE(FindWord(ShortString(c.american), r)) << c.american;
        EXPECT_EQ(std::string(r.Headword.View()), c.american);
        const std::string first = FirstTranslation(c.american);
        EXPECT_NE(("|" + std::string(c.spanish) + "|").find("|" + first + "|"), std::string::npos) << c.american << ": " << first;
        ASSERT_TRUE(SelectDictionary(1));
        const std::string spanish(c.spanish);
        const std::string back = FirstTranslation(spanish.substr(0, spanish.find('|')));
        EXPECT_NE(back, c.british) << c.spanish << " is translated with the British spelling";
    }
    ASSERT_TRUE(SelectDictionary(1));
    EXPECT_EQ(FirstTranslation("teatro"), "theater");
    EXPECT_EQ(FirstTranslation("centro"), "center");
    // Only respellings: the American generator's other words for a thing
    // (post: mail, torch: flashlight) are no spelling of it, and a pair it
    // gives the wrong way round (skillful: skilful) is not taken.
    for (const auto& [spanish, english] : {std::pair{"antorcha", "torch"}, {"poste", "post"}, {"abogado", "lawyer"},
                                           {"hábil", "skillful"}, {"improvisación", "improvisation"}}) {
        ASSERT_TRUE(SelectDictionary(1));
        EXPECT_EQ(FirstTranslation(spanish), english) << spanish;
    }
    ASSERT_TRUE(SelectDictionary(0));
    for (const char* english : {"post", "torch", "skillful", "installment"}) {
        DictionaryRecord r{};
        ASSERT_TRUE(FindWord(ShortString(english), r)) << english;
        EXPECT_EQ(std::string(r.Headword.View()), english);
    }
}

// Comparatives and number words are headwords of their own (they were left
// out with the comparative pairs and the generated numbers).
TEST_F(Quality, ComparativesAndNumberWordsHaveEntries) {
    struct Case {
        uint8_t direction;
        const char* word;
        const char* first;
    } cases[] = {
        {1, "peor", "worse"},     {1, "mejor", "better"},        {1, "mayor", "older"},
        {1, "cien", "one hundred"}, {1, "quinientos", "five hundred"}, {1, "mil", "thousand"},
        {0, "hundred", "cien"},   {0, "thousand", "mil"},        {0, "worse", "peor"},
        // Compound numbers, as a grammar writes them (veintiuno in one word,
        // with the accent of veintidós; treinta y dos in three).
        {1, "veintiuno", "twenty-one"}, {1, "veintid\u00f3s", "twenty-two"}, {1, "veintis\u00e9is", "twenty-six"},
        {1, "treinta y dos", "thirty-two"}, {1, "noventa y nueve", "ninety-nine"},
        {0, "twenty-one", "veintiuno"}, {0, "twenty-three", "veintitr\u00e9s"}, {0, "forty-four", "cuarenta y cuatro"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SelectDictionary(c.direction));
        EXPECT_EQ(FirstTranslation(c.word), c.first) << c.word;
    }
}

TEST_F(Quality, CommonMisspellingsFindTheWordMeant) {
    struct Case {
        uint8_t direction;
        const char* typed;
        const char* meant;
    } cases[] = {
        {0, "runing", "running"},       {0, "recieve", "receive"},   {0, "teh", "the"},
        {0, "untill", "until"},         {0, "goverment", "government"}, {0, "beleive", "believe"},
        {0, "tommorow", "tomorrow"},    {0, "freind", "friend"},     {0, "wich", "which"},
        {0, "becuase", "because"},      {0, "adress", "address"},    {0, "begining", "beginning"},
        {0, "calender", "calendar"},    {0, "definately", "definitely"}, {0, "existance", "existence"},
        {0, "accomodate", "accommodate"}, {0, "seperate", "separate"}, {0, "wierd", "weird"},
        {1, "ombre", "hombre"},    {1, "ablar", "hablar"},        {1, "cabesa", "cabeza"},
        {1, "vueno", "bueno"},     {1, "nesecitar", "necesitar"}, {1, "sapato", "zapato"},
        {1, "exelente", "excelente"}, {1, "ciudadd", "ciudad"},   {1, "llebar", "llevar"},
        {1, "trabajr", "trabajar"}, {1, "escrivir", "escribir"},  {1, "dificil", "difícil"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SelectDictionary(c.direction));
        DictionaryRecord r{};
        String<40> word(Utf8ToCp437(c.typed));
        if (FindWord(word, r)) {
            EXPECT_EQ(Cp437ToUtf8(r.Headword.View()), c.meant) << c.typed << " is a headword itself";
            continue;
        }
        ASSERT_TRUE(FindAlternative(word, r)) << c.typed;
        EXPECT_EQ(Cp437ToUtf8(word.View()), c.meant) << c.typed;
    }
}

}  // namespace
