// The conjugation models: how each Spanish verb of the dictionary is
// conjugated. Shared by the conjugator and the dictionary compiler
// (tools/dictc), which stores a verb entry's model number in its ExtraCode,
// choosing the model that best reproduces the packaged reference forms.
//
// A model is a number 1..kModelCount into kConjugationModels. Models 1 to 3
// are the regular -ar, -er and -ir verbs; a record whose ExtraCode names no
// model, or a model whose ending the verb lacks, is conjugated by the
// regular model of its ending.
//
// What every model shares, and is therefore no model of its own, is the
// spelling of the join between stem and ending (conjugation.cpp): -car,
// -gar, -zar and -guar before e (busqué, llegué, empecé, averigüé); -cer,
// -cir, -ger, -gir, -guir and -quir before a and o (venzo, esparzo, cojo,
// exijo, sigo, delinco); -ñir, -ñer and -llir losing the i of ió/ie
// (gruñó, tañeron, bulló); an unstressed i between vowels becoming y
// (leyó, cayeron); a stressed i after a vowel written í (leímos, oíste);
// and the 2010 rule that a word of one syllable carries no accent (fue,
// fui, dio, vio, rio, hui, fie, guion).
//
// Texts of the tables are ASCII with accented letters written as capitals:
// A á, E é, I í, O ó, U ú, W ü. Irregular forms are six words separated by
// blanks, in the order yo, tú, él, nosotros, vosotros, ellos.
#pragma once

#include <cstdint>

namespace verbs {

// Which vowel of the stem changes where the stress falls on it.
enum StemChange : uint8_t {
    kNoStemChange,
    kEtoIe,   // pensar: pienso; in -ir verbs also e -> i (sintió, sintamos)
    kOtoUe,   // contar: cuento; in -ir verbs also o -> u (durmió, durmamos)
    kEtoI,    // pedir: pido, pidió, pidamos
    kUtoUe,   // jugar: juego
    kItoIe,   // adquirir: adquiero
};

enum ModelFlag : uint8_t {
    kAccentStem = 1,    // enviar, actuar, reunir, prohibir: envío, actúo, reúno, prohíbo
    kZc = 2,            // conocer, lucir: conozco, conozca
    kJPreterite = 4,    // -ducir: traduje, tradujeron
    kUirY = 8,          // construir: construyo, construya
    kAccentedWeak = 16, // reír: río, ríes, ría (the changed stem vowel carries the stress)
    kNoWeakChange = 32, // discernir: discierno but discernió, discerniendo (no e -> i)
    kBareImperative = 64, // the irregular tú imperative is the verb's own, not its
                          // compounds' (decir: di; predecir: predice)
    kStemOtoU = 128,    // podrir: the stem's o is u but in the infinitive and participle
};

// The forms of an irregular verb that no rule gives; nullptr where the
// rules of the model give them. The present subjunctive, when not given,
// is built on the stem of the first person of the present (tengo: tenga).
struct IrregularVerb {
    const char* present;
    const char* preterite;
    const char* imperfect;
    const char* futureStem;   // also the conditional's
    const char* subjunctive;  // present subjunctive
    const char* participle;
    const char* gerund;       // nullptr: by rule (hablando, sintiendo, leyendo)
    const char* imperative;   // the tú imperative, or five words for tú, usted, nosotros,
                              // vosotros and ustedes ("-" by rule); nullptr: by rule
};

struct ConjugationModel {
    const char* name;       // the model verb, as shown in the build's report
    const char* ending;     // what a verb must end in to follow the model; the
                            // part before it is kept as a prefix (contener: con + tener)
    uint8_t conjugation;    // 1 -ar, 2 -er, 3 -ir
    StemChange stemChange;
    uint8_t flags;          // ModelFlag bits
    IrregularVerb irregular;  // all nullptr for a verb that follows the rules
    bool prefixable;        // compounds follow it (false: ser, ir, haber)
    // The models of the forms the Academy accepts beside this model's
    // (errar: yerro and erro; imprimir: impreso and imprimido), in order;
    // their forms that differ from this model's are the verb's second and
    // third forms. nullptr: none.
    const char* second;
    const char* third;
};

constexpr IrregularVerb kRegular = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

// Model 0 is no model; the table starts at 1.
constexpr ConjugationModel kConjugationModels[] = {
    {"", "", 0, kNoStemChange, 0, kRegular, false},
    // 1-3: the regular verbs (the store's kModelAr, kModelEr, kModelIr).
    {"hablar", "ar", 1, kNoStemChange, 0, kRegular, true},
    {"comer", "er", 2, kNoStemChange, 0, kRegular, true},
    {"vivir", "ir", 3, kNoStemChange, 0, kRegular, true},
    // Stem changes.
    {"pensar", "ar", 1, kEtoIe, 0, kRegular, true},
    {"contar", "ar", 1, kOtoUe, 0, kRegular, true},
    {"jugar", "ugar", 1, kUtoUe, 0, kRegular, true},
    {"perder", "er", 2, kEtoIe, 0, kRegular, true},
    {"volver", "er", 2, kOtoUe, 0, kRegular, true},
    {"sentir", "ir", 3, kEtoIe, 0, kRegular, true},
    {"dormir", "ir", 3, kOtoUe, 0, kRegular, true},
    {"pedir", "ir", 3, kEtoI, 0, kRegular, true},
    {"adquirir", "irir", 3, kItoIe, 0, kRegular, true},
    {"re\xA1r", "e\xA1r", 3, kEtoI, kAccentedWeak, kRegular, true},
    // A stressed i or u of the stem written with its accent.
    {"enviar", "iar", 1, kNoStemChange, kAccentStem, kRegular, true},
    {"actuar", "uar", 1, kNoStemChange, kAccentStem, kRegular, true},
    {"aislar", "ar", 1, kNoStemChange, kAccentStem, kRegular, true},
    {"reunir", "ir", 3, kNoStemChange, kAccentStem, kRegular, true},
    {"prohibir", "ir", 3, kNoStemChange, kAccentStem, kRegular, true},
    {"rehusar", "ar", 1, kNoStemChange, kAccentStem, kRegular, true},
    // -zc-, -ducir, -uir.
    {"conocer", "cer", 2, kNoStemChange, kZc, kRegular, true},
    {"lucir", "cir", 3, kNoStemChange, kZc, kRegular, true},
    {"traducir", "ducir", 3, kNoStemChange, kZc | kJPreterite, kRegular, true},
    {"construir", "uir", 3, kNoStemChange, kUirY, kRegular, true},
    // The y of -uir after a u that is stressed and written with its accent (rehúyo, rehuyó).
    {"rehuir", "rehuir", 3, kNoStemChange, kUirY | kAccentStem, kRegular, true},
    // The irregular verbs and their compounds.
    {"ser", "ser", 2, kNoStemChange, 0,
     {"soy eres es somos sois son", "fui fuiste fue fuimos fuisteis fueron",
      "era eras era Eramos erais eran", nullptr, "sea seas sea seamos seAis sean", nullptr, nullptr, "sE"},
     false},
    {"ir", "ir", 3, kNoStemChange, 0,
     {"voy vas va vamos vais van", "fui fuiste fue fuimos fuisteis fueron",
      "iba ibas iba Ibamos ibais iban", nullptr, "vaya vayas vaya vayamos vayAis vayan", nullptr, "yendo",
      "ve - vamos - -"},
     false, "ir (vayamos)"},
    {"estar", "estar", 1, kNoStemChange, 0,
     {"estoy estAs estA estamos estAis estAn",
      "estuve estuviste estuvo estuvimos estuvisteis estuvieron", nullptr, nullptr,
      "estE estEs estE estemos estEis estEn", nullptr},
     true},
    {"haber", "haber", 2, kNoStemChange, 0,
     {"he has ha hemos habEis han", "hube hubiste hubo hubimos hubisteis hubieron", nullptr,
      "habr", "haya hayas haya hayamos hayAis hayan", nullptr, nullptr, "he"},
     false, "haber (hay)"},
    {"tener", "tener", 2, kNoStemChange, 0,
     {"tengo tienes tiene tenemos tenEis tienen",
      "tuve tuviste tuvo tuvimos tuvisteis tuvieron", nullptr, "tendr", nullptr, nullptr, nullptr, "ten"},
     true},
    {"venir", "venir", 3, kNoStemChange, 0,
     {"vengo vienes viene venimos venIs vienen", "vine viniste vino vinimos vinisteis vinieron",
      nullptr, "vendr", nullptr, nullptr, "viniendo", "ven"},
     true},
    {"poner", "poner", 2, kNoStemChange, 0,
     {"pongo pones pone ponemos ponEis ponen", "puse pusiste puso pusimos pusisteis pusieron",
      nullptr, "pondr", nullptr, "puesto", nullptr, "pon"},
     true},
    {"salir", "salir", 3, kNoStemChange, 0,
     {"salgo sales sale salimos salIs salen", nullptr, nullptr, "saldr", nullptr, nullptr, nullptr, "sal"},
     true},
    {"valer", "valer", 2, kNoStemChange, 0,
     {"valgo vales vale valemos valEis valen", nullptr, nullptr, "valdr", nullptr, nullptr}, true},
    {"hacer", "hacer", 2, kNoStemChange, 0,
     {"hago haces hace hacemos hacEis hacen", "hice hiciste hizo hicimos hicisteis hicieron",
      nullptr, "har", nullptr, "hecho", nullptr, "haz"},
     true},
    // The tú imperative satisface, and satisfaz beside it.
    {"satisfacer", "facer", 2, kNoStemChange, 0,
     {"fago faces face facemos facEis facen", "fice ficiste fizo ficimos ficisteis ficieron",
      nullptr, "far", nullptr, "fecho"},
     true, "satisfacer (satisfaz)"},
    {"decir", "decir", 3, kNoStemChange, kBareImperative,
     {"digo dices dice decimos decIs dicen", "dije dijiste dijo dijimos dijisteis dijeron",
      nullptr, "dir", nullptr, "dicho", "diciendo", "di"},
     true},
    {"bendecir", "decir", 3, kNoStemChange, 0,
     {"digo dices dice decimos decIs dicen", "dije dijiste dijo dijimos dijisteis dijeron",
      nullptr, nullptr, nullptr, nullptr, "diciendo"},
     true},
    {"traer", "traer", 2, kNoStemChange, 0,
     {"traigo traes trae traemos traEis traen", "traje trajiste trajo trajimos trajisteis trajeron",
      nullptr, nullptr, nullptr, nullptr},
     true},
    {"caer", "caer", 2, kNoStemChange, 0,
     {"caigo caes cae caemos caEis caen", nullptr, nullptr, nullptr, nullptr, nullptr}, true},
    {"raer", "raer", 2, kNoStemChange, 0,
     {"raigo raes rae raemos raEis raen", nullptr, nullptr, nullptr, nullptr, nullptr}, true, "raer (rayo)"},
    {"asir", "asir", 3, kNoStemChange, 0,
     {"asgo ases ase asimos asIs asen", nullptr, nullptr, nullptr, nullptr, nullptr}, true},
    {"o\xA1r", "o\xA1r", 3, kNoStemChange, 0,
     {"oigo oyes oye oImos oIs oyen", nullptr, nullptr, nullptr, nullptr, nullptr}, true},
    {"dar", "dar", 1, kNoStemChange, 0,
     {"doy das da damos dais dan", "di diste dio dimos disteis dieron", nullptr, nullptr,
      "dE des dE demos deis den", nullptr},
     false},
    {"ver", "ver", 2, kNoStemChange, 0,
     {"veo ves ve vemos veis ven", "vi viste vio vimos visteis vieron",
      "veIa veIas veIa veIamos veIais veIan", nullptr, nullptr, "visto"},
     true},
    {"saber", "saber", 2, kNoStemChange, 0,
     {"sE sabes sabe sabemos sabEis saben", "supe supiste supo supimos supisteis supieron",
      nullptr, "sabr", "sepa sepas sepa sepamos sepAis sepan", nullptr},
     true},
    {"caber", "caber", 2, kNoStemChange, 0,
     {"quepo cabes cabe cabemos cabEis caben", "cupe cupiste cupo cupimos cupisteis cupieron",
      nullptr, "cabr", nullptr, nullptr},
     true},
    {"andar", "andar", 1, kNoStemChange, 0,
     {nullptr, "anduve anduviste anduvo anduvimos anduvisteis anduvieron", nullptr, nullptr,
      nullptr, nullptr},
     true},
    {"querer", "querer", 2, kNoStemChange, 0,
     {"quiero quieres quiere queremos querEis quieren",
      "quise quisiste quiso quisimos quisisteis quisieron", nullptr, "querr",
      "quiera quieras quiera queramos querAis quieran", nullptr},
     true},
    {"poder", "poder", 2, kNoStemChange, 0,
     {"puedo puedes puede podemos podEis pueden", "pude pudiste pudo pudimos pudisteis pudieron",
      nullptr, "podr", "pueda puedas pueda podamos podAis puedan", nullptr, "pudiendo"},
     true},
    // The diphthong of a stem opening with h, after the prefix (deshueso, desosamos).
    {"desosar", "desosar", 1, kNoStemChange, 0,
     {"deshueso deshuesas deshuesa desosamos desosAis deshuesan", nullptr, nullptr, nullptr,
      "deshuese deshueses deshuese desosemos desosEis deshuesen", nullptr},
     true},
    // Stem changes without the -ir verbs' second change (discierno, discernió).
    {"discernir", "ir", 3, kEtoIe, kNoWeakChange, kRegular, true},
    // A u before the y of -uir written without its diaeresis (arguyo, argüimos).
    {"arg\x81ir", "\x81ir", 3, kNoStemChange, kUirY, kRegular, true},
    // The o of the stem written u in every form but the infinitive and the
    // participle (podrir: pudro, pudrió, pudriendo; podrido).
    {"podrir", "odrir", 3, kNoStemChange, kStemOtoU, kRegular, true},
    {"yacer", "yacer", 2, kNoStemChange, kZc, kRegular, true, "yacer (yazgo)", "yacer (yago)"},
    {"roer", "roer", 2, kNoStemChange, 0, kRegular, true, "roer (roigo)", "roer (royo)"},
    {"erguir", "erguir", 3, kEtoI, 0,
     {"yergo yergues yergue erguimos erguIs yerguen", nullptr, nullptr, nullptr,
      "yerga yergas yerga irgamos irgAis yergan", nullptr, nullptr, "yergue"},
     true, "pedir"},
    {"predecir", "decir", 3, kNoStemChange, 0,
     {"digo dices dice decimos decIs dicen", "dije dijiste dijo dijimos dijisteis dijeron",
      nullptr, nullptr, nullptr, "dicho", "diciendo"},
     true, "contradecir"},
    {"contradecir", "decir", 3, kNoStemChange, 0,
     {"digo dices dice decimos decIs dicen", "dije dijiste dijo dijimos dijisteis dijeron",
      nullptr, "dir", nullptr, "dicho", "diciendo"},
     true, "predecir"},
    // The verbs of two accepted forms: the commoner model's forms first,
    // then those of the model named after them where they differ.
    {"errar", "ar", 1, kEtoIe, 0, kRegular, true, "hablar"},          // yerro, erro; cimiento, cimento
    {"emparentar", "ar", 1, kNoStemChange, 0, kRegular, true, "pensar"},
    {"asolar", "ar", 1, kNoStemChange, 0, kRegular, true, "contar"},  // asolo, asuelo; engroso, engrueso
    {"trocar", "ar", 1, kOtoUe, 0, kRegular, true, "hablar"},
    {"expatriar", "iar", 1, kNoStemChange, kAccentStem, kRegular, true, "hablar"},
    {"paliar", "iar", 1, kNoStemChange, 0, kRegular, true, "enviar"},
    {"adecuar", "uar", 1, kNoStemChange, 0, kRegular, true, "actuar"},
    {"imprimir", "imprimir", 3, kNoStemChange, 0, {nullptr, nullptr, nullptr, nullptr, nullptr, "impreso"},
     true, "vivir"},
    {"fre\xA1r", "fre\xA1r", 3, kEtoI, kAccentedWeak, {nullptr, nullptr, nullptr, nullptr, nullptr, "frito"},
     true, "re\xA1r"},
    {"proveer", "proveer", 2, kNoStemChange, 0, {nullptr, nullptr, nullptr, nullptr, nullptr, "provisto"},
     true, "comer"},
    // The compounds of escribir whose participle in -scripto the Academy
    // accepts beside the general -scrito (inscrito, inscripto; descrito,
    // descripto): the River Plate's, offered second.
    {"inscribir", "scribir", 3, kNoStemChange, 0, kRegular, true, "inscribir (inscripto)"},
    // Second and third forms only: no verb is given these models.
    {"ir (vayamos)", "ir", 3, kNoStemChange, 0,
     {"voy vas va vamos vais van", "fui fuiste fue fuimos fuisteis fueron",
      "iba ibas iba Ibamos ibais iban", nullptr, "vaya vayas vaya vayamos vayAis vayan", nullptr, "yendo",
      "ve - vayamos - -"},
     false},
    {"haber (hay)", "haber", 2, kNoStemChange, 0,
     {"he has hay hemos habEis han", "hube hubiste hubo hubimos hubisteis hubieron", nullptr,
      "habr", "haya hayas haya hayamos hayAis hayan", nullptr, nullptr, "he"},
     false},
    {"raer (rayo)", "raer", 2, kNoStemChange, 0, {"rayo raes rae raemos raEis raen"}, true},
    {"satisfacer (satisfaz)", "facer", 2, kNoStemChange, 0,
     {"fago faces face facemos facEis facen", "fice ficiste fizo ficimos ficisteis ficieron",
      nullptr, "far", nullptr, "fecho", nullptr, "faz"},
     true},
    // yazgo, yazga; and the tú imperative yaz beside yace.
    {"yacer (yazgo)", "yacer", 2, kNoStemChange, 0,
     {"yazgo yaces yace yacemos yacEis yacen", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "yaz"}, true},
    {"yacer (yago)", "yacer", 2, kNoStemChange, 0, {"yago yaces yace yacemos yacEis yacen"}, true},
    {"roer (roigo)", "roer", 2, kNoStemChange, 0, {"roigo roes roe roemos roEis roen"}, true},
    {"roer (royo)", "roer", 2, kNoStemChange, 0, {"royo roes roe roemos roEis roen"}, true},
    {"inscribir (inscripto)", "scribir", 3, kNoStemChange, 0, {nullptr, nullptr, nullptr, nullptr, nullptr, "scripto"},
     true},
};

constexpr int kModelCount = int(sizeof kConjugationModels / sizeof kConjugationModels[0]) - 1;
constexpr uint8_t kModelHablar = 1, kModelComer = 2, kModelVivir = 3;

}  // namespace verbs
