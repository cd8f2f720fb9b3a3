// The conjugator against forms checked by hand: hard verbs in all fourteen
// tenses and both past subjunctives, pronominal verbs, and bad input.
//
// Each case gives the seven simple tenses (the past subjunctive in -ra) and
// the participle. The compound tenses are the hand-written forms of haber
// below plus the participle, and the -se forms are the -ra forms with that
// syllable exchanged (hablara, hablase; habláramos, hablásemos), so every
// one of the 84 forms of a verb, and both variants, is checked.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "verbs/conjugation.h"
#include "verbs/verb_models.h"

namespace {

using verbs::ConjugateInfinitive;
using verbs::VerbForm;

// One verb with its expected forms, written in UTF-8 as a reader would spell them. Expected()
// builds the forms of any tense from simple and participle, while verb and model are what the
// tests hand to the conjugator. The expected side therefore never passes through the code under
// test.
struct HandCase {
    // The infinitive, with its accent where it has one (oír, reír). Conjugated() turns it into
    // CP437 before the call, so the table itself can stay in UTF-8.
    const char* verb;
    // A name and not a number, so ModelNumber() has to find it among the models. It often differs
    // from the verb: morir goes with dormir and still needs muerto, leer goes with comer and still
    // needs leyó, so these cases also check what the conjugator adds to a model.
    const char* model;          // the model the dictionary gives it
    // In order: present, preterite, imperfect, future, conditional, present subjunctive, past
    // subjunctive. Tense t stands at index t - 1. Each string lists yo, tú, él, nosotros,
    // vosotros, ellos, separated by commas. The order matters, because pronouns and forms of haber
    // are matched by position and a missing form would shift the ones after it.
    const char* simple[7];      // tenses 1..7, six forms each, -ra past subjunctive
    // The participle does not change with person or tense, so one string serves all compound
    // tenses: puesto gives he puesto, has puesto, hubiera puesto. A wrong entry here fails tenses
    // 8 to 14 together and leaves 1 to 7 alone.
    const char* participle;
};

// Besides irregular verbs the table holds spelling traps. Consonants change to keep their sound:
// buscar busqué, empezar empecé, vencer venzo, coger cojo, seguir sigo, delinquir delinco,
// averiguar averigüé. An i disappears after ñ: gruñó, tañeron. A stem that starts with the
// changing vowel gets a new beginning: huelo, yerro. One-syllable forms lose the accent that
// longer ones keep: fie but envié, hui but construí, ves but prevés. Gustar and quitar begin with
// gu and qu, which must stay as they are.
const HandCase kHandCases[] = {
    {"ser", "ser",
     {"soy, eres, es, somos, sois, son", "fui, fuiste, fue, fuimos, fuisteis, fueron",
      "era, eras, era, éramos, erais, eran", "seré, serás, será, seremos, seréis, serán",
      "sería, serías, sería, seríamos, seríais, serían", "sea, seas, sea, seamos, seáis, sean",
      "fuera, fueras, fuera, fuéramos, fuerais, fueran"},
     "sido"},
    {"ir", "ir",
     {"voy, vas, va, vamos, vais, van", "fui, fuiste, fue, fuimos, fuisteis, fueron",
      "iba, ibas, iba, íbamos, ibais, iban", "iré, irás, irá, iremos, iréis, irán",
      "iría, irías, iría, iríamos, iríais, irían", "vaya, vayas, vaya, vayamos, vayáis, vayan",
      "fuera, fueras, fuera, fuéramos, fuerais, fueran"},
     "ido"},
    {"estar", "estar",
     {"estoy, estás, está, estamos, estáis, están",
      "estuve, estuviste, estuvo, estuvimos, estuvisteis, estuvieron",
      "estaba, estabas, estaba, estábamos, estabais, estaban",
      "estaré, estarás, estará, estaremos, estaréis, estarán",
      "estaría, estarías, estaría, estaríamos, estaríais, estarían",
      "esté, estés, esté, estemos, estéis, estén",
      "estuviera, estuvieras, estuviera, estuviéramos, estuvierais, estuvieran"},
     "estado"},
    {"haber", "haber",
     {"he, has, ha, hemos, habéis, han", "hube, hubiste, hubo, hubimos, hubisteis, hubieron",
      "había, habías, había, habíamos, habíais, habían", "habré, habrás, habrá, habremos, habréis, habrán",
      "habría, habrías, habría, habríamos, habríais, habrían", "haya, hayas, haya, hayamos, hayáis, hayan",
      "hubiera, hubieras, hubiera, hubiéramos, hubierais, hubieran"},
     "habido"},
    {"tener", "tener",
     {"tengo, tienes, tiene, tenemos, tenéis, tienen", "tuve, tuviste, tuvo, tuvimos, tuvisteis, tuvieron",
      "tenía, tenías, tenía, teníamos, teníais, tenían", "tendré, tendrás, tendrá, tendremos, tendréis, tendrán",
      "tendría, tendrías, tendría, tendríamos, tendríais, tendrían",
      "tenga, tengas, tenga, tengamos, tengáis, tengan",
      "tuviera, tuvieras, tuviera, tuviéramos, tuvierais, tuvieran"},
     "tenido"},
    {"venir", "venir",
     {"vengo, vienes, viene, venimos, venís, vienen", "vine, viniste, vino, vinimos, vinisteis, vinieron",
      "venía, venías, venía, veníamos, veníais, venían", "vendré, vendrás, vendrá, vendremos, vendréis, vendrán",
      "vendría, vendrías, vendría, vendríamos, vendríais, vendrían",
      "venga, vengas, venga, vengamos, vengáis, vengan",
      "viniera, vinieras, viniera, viniéramos, vinierais, vinieran"},
     "venido"},
    {"poner", "poner",
     {"pongo, pones, pone, ponemos, ponéis, ponen", "puse, pusiste, puso, pusimos, pusisteis, pusieron",
      "ponía, ponías, ponía, poníamos, poníais, ponían", "pondré, pondrás, pondrá, pondremos, pondréis, pondrán",
      "pondría, pondrías, pondría, pondríamos, pondríais, pondrían",
      "ponga, pongas, ponga, pongamos, pongáis, pongan",
      "pusiera, pusieras, pusiera, pusiéramos, pusierais, pusieran"},
     "puesto"},
    {"salir", "salir",
     {"salgo, sales, sale, salimos, salís, salen", "salí, saliste, salió, salimos, salisteis, salieron",
      "salía, salías, salía, salíamos, salíais, salían", "saldré, saldrás, saldrá, saldremos, saldréis, saldrán",
      "saldría, saldrías, saldría, saldríamos, saldríais, saldrían",
      "salga, salgas, salga, salgamos, salgáis, salgan",
      "saliera, salieras, saliera, saliéramos, salierais, salieran"},
     "salido"},
    {"valer", "valer",
     {"valgo, vales, vale, valemos, valéis, valen", "valí, valiste, valió, valimos, valisteis, valieron",
      "valía, valías, valía, valíamos, valíais, valían", "valdré, valdrás, valdrá, valdremos, valdréis, valdrán",
      "valdría, valdrías, valdría, valdríamos, valdríais, valdrían",
      "valga, valgas, valga, valgamos, valgáis, valgan",
      "valiera, valieras, valiera, valiéramos, valierais, valieran"},
     "valido"},
    {"hacer", "hacer",
     {"hago, haces, hace, hacemos, hacéis, hacen", "hice, hiciste, hizo, hicimos, hicisteis, hicieron",
      "hacía, hacías, hacía, hacíamos, hacíais, hacían", "haré, harás, hará, haremos, haréis, harán",
      "haría, harías, haría, haríamos, haríais, harían", "haga, hagas, haga, hagamos, hagáis, hagan",
      "hiciera, hicieras, hiciera, hiciéramos, hicierais, hicieran"},
     "hecho"},
    {"decir", "decir",
     {"digo, dices, dice, decimos, decís, dicen", "dije, dijiste, dijo, dijimos, dijisteis, dijeron",
      "decía, decías, decía, decíamos, decíais, decían", "diré, dirás, dirá, diremos, diréis, dirán",
      "diría, dirías, diría, diríamos, diríais, dirían", "diga, digas, diga, digamos, digáis, digan",
      "dijera, dijeras, dijera, dijéramos, dijerais, dijeran"},
     "dicho"},
    {"traer", "traer",
     {"traigo, traes, trae, traemos, traéis, traen", "traje, trajiste, trajo, trajimos, trajisteis, trajeron",
      "traía, traías, traía, traíamos, traíais, traían", "traeré, traerás, traerá, traeremos, traeréis, traerán",
      "traería, traerías, traería, traeríamos, traeríais, traerían",
      "traiga, traigas, traiga, traigamos, traigáis, traigan",
      "trajera, trajeras, trajera, trajéramos, trajerais, trajeran"},
     "traído"},
    {"caer", "caer",
     {"caigo, caes, cae, caemos, caéis, caen", "caí, caíste, cayó, caímos, caísteis, cayeron",
      "caía, caías, caía, caíamos, caíais, caían", "caeré, caerás, caerá, caeremos, caeréis, caerán",
      "caería, caerías, caería, caeríamos, caeríais, caerían",
      "caiga, caigas, caiga, caigamos, caigáis, caigan",
      "cayera, cayeras, cayera, cayéramos, cayerais, cayeran"},
     "caído"},
    {"oír", "oír",
     {"oigo, oyes, oye, oímos, oís, oyen", "oí, oíste, oyó, oímos, oísteis, oyeron",
      "oía, oías, oía, oíamos, oíais, oían", "oiré, oirás, oirá, oiremos, oiréis, oirán",
      "oiría, oirías, oiría, oiríamos, oiríais, oirían", "oiga, oigas, oiga, oigamos, oigáis, oigan",
      "oyera, oyeras, oyera, oyéramos, oyerais, oyeran"},
     "oído"},
    {"dar", "dar",
     {"doy, das, da, damos, dais, dan", "di, diste, dio, dimos, disteis, dieron",
      "daba, dabas, daba, dábamos, dabais, daban", "daré, darás, dará, daremos, daréis, darán",
      "daría, darías, daría, daríamos, daríais, darían", "dé, des, dé, demos, deis, den",
      "diera, dieras, diera, diéramos, dierais, dieran"},
     "dado"},
    {"ver", "ver",
     {"veo, ves, ve, vemos, veis, ven", "vi, viste, vio, vimos, visteis, vieron",
      "veía, veías, veía, veíamos, veíais, veían", "veré, verás, verá, veremos, veréis, verán",
      "vería, verías, vería, veríamos, veríais, verían", "vea, veas, vea, veamos, veáis, vean",
      "viera, vieras, viera, viéramos, vierais, vieran"},
     "visto"},
    {"saber", "saber",
     {"sé, sabes, sabe, sabemos, sabéis, saben", "supe, supiste, supo, supimos, supisteis, supieron",
      "sabía, sabías, sabía, sabíamos, sabíais, sabían", "sabré, sabrás, sabrá, sabremos, sabréis, sabrán",
      "sabría, sabrías, sabría, sabríamos, sabríais, sabrían", "sepa, sepas, sepa, sepamos, sepáis, sepan",
      "supiera, supieras, supiera, supiéramos, supierais, supieran"},
     "sabido"},
    {"caber", "caber",
     {"quepo, cabes, cabe, cabemos, cabéis, caben", "cupe, cupiste, cupo, cupimos, cupisteis, cupieron",
      "cabía, cabías, cabía, cabíamos, cabíais, cabían", "cabré, cabrás, cabrá, cabremos, cabréis, cabrán",
      "cabría, cabrías, cabría, cabríamos, cabríais, cabrían",
      "quepa, quepas, quepa, quepamos, quepáis, quepan",
      "cupiera, cupieras, cupiera, cupiéramos, cupierais, cupieran"},
     "cabido"},
    {"andar", "andar",
     {"ando, andas, anda, andamos, andáis, andan",
      "anduve, anduviste, anduvo, anduvimos, anduvisteis, anduvieron",
      "andaba, andabas, andaba, andábamos, andabais, andaban", "andaré, andarás, andará, andaremos, andaréis, andarán",
      "andaría, andarías, andaría, andaríamos, andaríais, andarían", "ande, andes, ande, andemos, andéis, anden",
      "anduviera, anduvieras, anduviera, anduviéramos, anduvierais, anduvieran"},
     "andado"},
    {"querer", "querer",
     {"quiero, quieres, quiere, queremos, queréis, quieren",
      "quise, quisiste, quiso, quisimos, quisisteis, quisieron",
      "quería, querías, quería, queríamos, queríais, querían", "querré, querrás, querrá, querremos, querréis, querrán",
      "querría, querrías, querría, querríamos, querríais, querrían",
      "quiera, quieras, quiera, queramos, queráis, quieran",
      "quisiera, quisieras, quisiera, quisiéramos, quisierais, quisieran"},
     "querido"},
    {"poder", "poder",
     {"puedo, puedes, puede, podemos, podéis, pueden", "pude, pudiste, pudo, pudimos, pudisteis, pudieron",
      "podía, podías, podía, podíamos, podíais, podían", "podré, podrás, podrá, podremos, podréis, podrán",
      "podría, podrías, podría, podríamos, podríais, podrían",
      "pueda, puedas, pueda, podamos, podáis, puedan",
      "pudiera, pudieras, pudiera, pudiéramos, pudierais, pudieran"},
     "podido"},
    {"pensar", "pensar",
     {"pienso, piensas, piensa, pensamos, pensáis, piensan", "pensé, pensaste, pensó, pensamos, pensasteis, pensaron",
      "pensaba, pensabas, pensaba, pensábamos, pensabais, pensaban",
      "pensaré, pensarás, pensará, pensaremos, pensaréis, pensarán",
      "pensaría, pensarías, pensaría, pensaríamos, pensaríais, pensarían",
      "piense, pienses, piense, pensemos, penséis, piensen",
      "pensara, pensaras, pensara, pensáramos, pensarais, pensaran"},
     "pensado"},
    {"jugar", "jugar",
     {"juego, juegas, juega, jugamos, jugáis, juegan", "jugué, jugaste, jugó, jugamos, jugasteis, jugaron",
      "jugaba, jugabas, jugaba, jugábamos, jugabais, jugaban", "jugaré, jugarás, jugará, jugaremos, jugaréis, jugarán",
      "jugaría, jugarías, jugaría, jugaríamos, jugaríais, jugarían",
      "juegue, juegues, juegue, juguemos, juguéis, jueguen",
      "jugara, jugaras, jugara, jugáramos, jugarais, jugaran"},
     "jugado"},
    {"volver", "volver",
     {"vuelvo, vuelves, vuelve, volvemos, volvéis, vuelven", "volví, volviste, volvió, volvimos, volvisteis, volvieron",
      "volvía, volvías, volvía, volvíamos, volvíais, volvían",
      "volveré, volverás, volverá, volveremos, volveréis, volverán",
      "volvería, volverías, volvería, volveríamos, volveríais, volverían",
      "vuelva, vuelvas, vuelva, volvamos, volváis, vuelvan",
      "volviera, volvieras, volviera, volviéramos, volvierais, volvieran"},
     "vuelto"},
    {"sentir", "sentir",
     {"siento, sientes, siente, sentimos, sentís, sienten", "sentí, sentiste, sintió, sentimos, sentisteis, sintieron",
      "sentía, sentías, sentía, sentíamos, sentíais, sentían",
      "sentiré, sentirás, sentirá, sentiremos, sentiréis, sentirán",
      "sentiría, sentirías, sentiría, sentiríamos, sentiríais, sentirían",
      "sienta, sientas, sienta, sintamos, sintáis, sientan",
      "sintiera, sintieras, sintiera, sintiéramos, sintierais, sintieran"},
     "sentido"},
    {"dormir", "dormir",
     {"duermo, duermes, duerme, dormimos, dormís, duermen", "dormí, dormiste, durmió, dormimos, dormisteis, durmieron",
      "dormía, dormías, dormía, dormíamos, dormíais, dormían",
      "dormiré, dormirás, dormirá, dormiremos, dormiréis, dormirán",
      "dormiría, dormirías, dormiría, dormiríamos, dormiríais, dormirían",
      "duerma, duermas, duerma, durmamos, durmáis, duerman",
      "durmiera, durmieras, durmiera, durmiéramos, durmierais, durmieran"},
     "dormido"},
    {"morir", "dormir",
     {"muero, mueres, muere, morimos, morís, mueren", "morí, moriste, murió, morimos, moristeis, murieron",
      "moría, morías, moría, moríamos, moríais, morían", "moriré, morirás, morirá, moriremos, moriréis, morirán",
      "moriría, morirías, moriría, moriríamos, moriríais, morirían",
      "muera, mueras, muera, muramos, muráis, mueran",
      "muriera, murieras, muriera, muriéramos, murierais, murieran"},
     "muerto"},
    {"pedir", "pedir",
     {"pido, pides, pide, pedimos, pedís, piden", "pedí, pediste, pidió, pedimos, pedisteis, pidieron",
      "pedía, pedías, pedía, pedíamos, pedíais, pedían", "pediré, pedirás, pedirá, pediremos, pediréis, pedirán",
      "pediría, pedirías, pediría, pediríamos, pediríais, pedirían", "pida, pidas, pida, pidamos, pidáis, pidan",
      "pidiera, pidieras, pidiera, pidiéramos, pidierais, pidieran"},
     "pedido"},
    {"reír", "reír",
     {"río, ríes, ríe, reímos, reís, ríen", "reí, reíste, rio, reímos, reísteis, rieron",
      "reía, reías, reía, reíamos, reíais, reían", "reiré, reirás, reirá, reiremos, reiréis, reirán",
      "reiría, reirías, reiría, reiríamos, reiríais, reirían", "ría, rías, ría, riamos, riais, rían",
      "riera, rieras, riera, riéramos, rierais, rieran"},
     "reído"},
    {"enviar", "enviar",
     {"envío, envías, envía, enviamos, enviáis, envían", "envié, enviaste, envió, enviamos, enviasteis, enviaron",
      "enviaba, enviabas, enviaba, enviábamos, enviabais, enviaban",
      "enviaré, enviarás, enviará, enviaremos, enviaréis, enviarán",
      "enviaría, enviarías, enviaría, enviaríamos, enviaríais, enviarían",
      "envíe, envíes, envíe, enviemos, enviéis, envíen",
      "enviara, enviaras, enviara, enviáramos, enviarais, enviaran"},
     "enviado"},
    {"fiar", "enviar",
     {"fío, fías, fía, fiamos, fiais, fían", "fie, fiaste, fio, fiamos, fiasteis, fiaron",
      "fiaba, fiabas, fiaba, fiábamos, fiabais, fiaban", "fiaré, fiarás, fiará, fiaremos, fiaréis, fiarán",
      "fiaría, fiarías, fiaría, fiaríamos, fiaríais, fiarían", "fíe, fíes, fíe, fiemos, fieis, fíen",
      "fiara, fiaras, fiara, fiáramos, fiarais, fiaran"},
     "fiado"},
    {"actuar", "actuar",
     {"actúo, actúas, actúa, actuamos, actuáis, actúan", "actué, actuaste, actuó, actuamos, actuasteis, actuaron",
      "actuaba, actuabas, actuaba, actuábamos, actuabais, actuaban",
      "actuaré, actuarás, actuará, actuaremos, actuaréis, actuarán",
      "actuaría, actuarías, actuaría, actuaríamos, actuaríais, actuarían",
      "actúe, actúes, actúe, actuemos, actuéis, actúen",
      "actuara, actuaras, actuara, actuáramos, actuarais, actuaran"},
     "actuado"},
    {"reunir", "reunir",
     {"reúno, reúnes, reúne, reunimos, reunís, reúnen", "reuní, reuniste, reunió, reunimos, reunisteis, reunieron",
      "reunía, reunías, reunía, reuníamos, reuníais, reunían",
      "reuniré, reunirás, reunirá, reuniremos, reuniréis, reunirán",
      "reuniría, reunirías, reuniría, reuniríamos, reuniríais, reunirían",
      "reúna, reúnas, reúna, reunamos, reunáis, reúnan",
      "reuniera, reunieras, reuniera, reuniéramos, reunierais, reunieran"},
     "reunido"},
    {"conocer", "conocer",
     {"conozco, conoces, conoce, conocemos, conocéis, conocen",
      "conocí, conociste, conoció, conocimos, conocisteis, conocieron",
      "conocía, conocías, conocía, conocíamos, conocíais, conocían",
      "conoceré, conocerás, conocerá, conoceremos, conoceréis, conocerán",
      "conocería, conocerías, conocería, conoceríamos, conoceríais, conocerían",
      "conozca, conozcas, conozca, conozcamos, conozcáis, conozcan",
      "conociera, conocieras, conociera, conociéramos, conocierais, conocieran"},
     "conocido"},
    {"traducir", "traducir",
     {"traduzco, traduces, traduce, traducimos, traducís, traducen",
      "traduje, tradujiste, tradujo, tradujimos, tradujisteis, tradujeron",
      "traducía, traducías, traducía, traducíamos, traducíais, traducían",
      "traduciré, traducirás, traducirá, traduciremos, traduciréis, traducirán",
      "traduciría, traducirías, traduciría, traduciríamos, traduciríais, traducirían",
      "traduzca, traduzcas, traduzca, traduzcamos, traduzcáis, traduzcan",
      "tradujera, tradujeras, tradujera, tradujéramos, tradujerais, tradujeran"},
     "traducido"},
    {"construir", "construir",
     {"construyo, construyes, construye, construimos, construís, construyen",
      "construí, construiste, construyó, construimos, construisteis, construyeron",
      "construía, construías, construía, construíamos, construíais, construían",
      "construiré, construirás, construirá, construiremos, construiréis, construirán",
      "construiría, construirías, construiría, construiríamos, construiríais, construirían",
      "construya, construyas, construya, construyamos, construyáis, construyan",
      "construyera, construyeras, construyera, construyéramos, construyerais, construyeran"},
     "construido"},
    {"huir", "construir",
     {"huyo, huyes, huye, huimos, huis, huyen", "hui, huiste, huyó, huimos, huisteis, huyeron",
      "huía, huías, huía, huíamos, huíais, huían", "huiré, huirás, huirá, huiremos, huiréis, huirán",
      "huiría, huirías, huiría, huiríamos, huiríais, huirían", "huya, huyas, huya, huyamos, huyáis, huyan",
      "huyera, huyeras, huyera, huyéramos, huyerais, huyeran"},
     "huido"},
    {"leer", "comer",
     {"leo, lees, lee, leemos, leéis, leen", "leí, leíste, leyó, leímos, leísteis, leyeron",
      "leía, leías, leía, leíamos, leíais, leían", "leeré, leerás, leerá, leeremos, leeréis, leerán",
      "leería, leerías, leería, leeríamos, leeríais, leerían", "lea, leas, lea, leamos, leáis, lean",
      "leyera, leyeras, leyera, leyéramos, leyerais, leyeran"},
     "leído"},
    {"buscar", "hablar",
     {"busco, buscas, busca, buscamos, buscáis, buscan", "busqué, buscaste, buscó, buscamos, buscasteis, buscaron",
      "buscaba, buscabas, buscaba, buscábamos, buscabais, buscaban",
      "buscaré, buscarás, buscará, buscaremos, buscaréis, buscarán",
      "buscaría, buscarías, buscaría, buscaríamos, buscaríais, buscarían",
      "busque, busques, busque, busquemos, busquéis, busquen",
      "buscara, buscaras, buscara, buscáramos, buscarais, buscaran"},
     "buscado"},
    {"gustar", "hablar",
     {"gusto, gustas, gusta, gustamos, gustáis, gustan", "gusté, gustaste, gustó, gustamos, gustasteis, gustaron",
      "gustaba, gustabas, gustaba, gustábamos, gustabais, gustaban",
      "gustaré, gustarás, gustará, gustaremos, gustaréis, gustarán",
      "gustaría, gustarías, gustaría, gustaríamos, gustaríais, gustarían",
      "guste, gustes, guste, gustemos, gustéis, gusten",
      "gustara, gustaras, gustara, gustáramos, gustarais, gustaran"},
     "gustado"},
    {"guiar", "enviar",
     {"guío, guías, guía, guiamos, guiais, guían", "guie, guiaste, guio, guiamos, guiasteis, guiaron",
      "guiaba, guiabas, guiaba, guiábamos, guiabais, guiaban", "guiaré, guiarás, guiará, guiaremos, guiaréis, guiarán",
      "guiaría, guiarías, guiaría, guiaríamos, guiaríais, guiarían", "guíe, guíes, guíe, guiemos, guieis, guíen",
      "guiara, guiaras, guiara, guiáramos, guiarais, guiaran"},
     "guiado"},
    {"quitar", "hablar",
     {"quito, quitas, quita, quitamos, quitáis, quitan", "quité, quitaste, quitó, quitamos, quitasteis, quitaron",
      "quitaba, quitabas, quitaba, quitábamos, quitabais, quitaban",
      "quitaré, quitarás, quitará, quitaremos, quitaréis, quitarán",
      "quitaría, quitarías, quitaría, quitaríamos, quitaríais, quitarían",
      "quite, quites, quite, quitemos, quitéis, quiten",
      "quitara, quitaras, quitara, quitáramos, quitarais, quitaran"},
     "quitado"},
    {"llegar", "hablar",
     {"llego, llegas, llega, llegamos, llegáis, llegan", "llegué, llegaste, llegó, llegamos, llegasteis, llegaron",
      "llegaba, llegabas, llegaba, llegábamos, llegabais, llegaban",
      "llegaré, llegarás, llegará, llegaremos, llegaréis, llegarán",
      "llegaría, llegarías, llegaría, llegaríamos, llegaríais, llegarían",
      "llegue, llegues, llegue, lleguemos, lleguéis, lleguen",
      "llegara, llegaras, llegara, llegáramos, llegarais, llegaran"},
     "llegado"},
    {"empezar", "pensar",
     {"empiezo, empiezas, empieza, empezamos, empezáis, empiezan",
      "empecé, empezaste, empezó, empezamos, empezasteis, empezaron",
      "empezaba, empezabas, empezaba, empezábamos, empezabais, empezaban",
      "empezaré, empezarás, empezará, empezaremos, empezaréis, empezarán",
      "empezaría, empezarías, empezaría, empezaríamos, empezaríais, empezarían",
      "empiece, empieces, empiece, empecemos, empecéis, empiecen",
      "empezara, empezaras, empezara, empezáramos, empezarais, empezaran"},
     "empezado"},
    {"averiguar", "hablar",
     {"averiguo, averiguas, averigua, averiguamos, averiguáis, averiguan",
      "averigüé, averiguaste, averiguó, averiguamos, averiguasteis, averiguaron",
      "averiguaba, averiguabas, averiguaba, averiguábamos, averiguabais, averiguaban",
      "averiguaré, averiguarás, averiguará, averiguaremos, averiguaréis, averiguarán",
      "averiguaría, averiguarías, averiguaría, averiguaríamos, averiguaríais, averiguarían",
      "averigüe, averigües, averigüe, averigüemos, averigüéis, averigüen",
      "averiguara, averiguaras, averiguara, averiguáramos, averiguarais, averiguaran"},
     "averiguado"},
    {"vencer", "comer",
     {"venzo, vences, vence, vencemos, vencéis, vencen", "vencí, venciste, venció, vencimos, vencisteis, vencieron",
      "vencía, vencías, vencía, vencíamos, vencíais, vencían",
      "venceré, vencerás, vencerá, venceremos, venceréis, vencerán",
      "vencería, vencerías, vencería, venceríamos, venceríais, vencerían",
      "venza, venzas, venza, venzamos, venzáis, venzan",
      "venciera, vencieras, venciera, venciéramos, vencierais, vencieran"},
     "vencido"},
    {"coger", "comer",
     {"cojo, coges, coge, cogemos, cogéis, cogen", "cogí, cogiste, cogió, cogimos, cogisteis, cogieron",
      "cogía, cogías, cogía, cogíamos, cogíais, cogían", "cogeré, cogerás, cogerá, cogeremos, cogeréis, cogerán",
      "cogería, cogerías, cogería, cogeríamos, cogeríais, cogerían", "coja, cojas, coja, cojamos, cojáis, cojan",
      "cogiera, cogieras, cogiera, cogiéramos, cogierais, cogieran"},
     "cogido"},
    {"seguir", "pedir",
     {"sigo, sigues, sigue, seguimos, seguís, siguen", "seguí, seguiste, siguió, seguimos, seguisteis, siguieron",
      "seguía, seguías, seguía, seguíamos, seguíais, seguían",
      "seguiré, seguirás, seguirá, seguiremos, seguiréis, seguirán",
      "seguiría, seguirías, seguiría, seguiríamos, seguiríais, seguirían",
      "siga, sigas, siga, sigamos, sigáis, sigan",
      "siguiera, siguieras, siguiera, siguiéramos, siguierais, siguieran"},
     "seguido"},
    {"elegir", "pedir",
     {"elijo, eliges, elige, elegimos, elegís, eligen", "elegí, elegiste, eligió, elegimos, elegisteis, eligieron",
      "elegía, elegías, elegía, elegíamos, elegíais, elegían",
      "elegiré, elegirás, elegirá, elegiremos, elegiréis, elegirán",
      "elegiría, elegirías, elegiría, elegiríamos, elegiríais, elegirían",
      "elija, elijas, elija, elijamos, elijáis, elijan",
      "eligiera, eligieras, eligiera, eligiéramos, eligierais, eligieran"},
     "elegido"},
    {"delinquir", "vivir",
     {"delinco, delinques, delinque, delinquimos, delinquís, delinquen",
      "delinquí, delinquiste, delinquió, delinquimos, delinquisteis, delinquieron",
      "delinquía, delinquías, delinquía, delinquíamos, delinquíais, delinquían",
      "delinquiré, delinquirás, delinquirá, delinquiremos, delinquiréis, delinquirán",
      "delinquiría, delinquirías, delinquiría, delinquiríamos, delinquiríais, delinquirían",
      "delinca, delincas, delinca, delincamos, delincáis, delincan",
      "delinquiera, delinquieras, delinquiera, delinquiéramos, delinquierais, delinquieran"},
     "delinquido"},
    {"gruñir", "vivir",
     {"gruño, gruñes, gruñe, gruñimos, gruñís, gruñen", "gruñí, gruñiste, gruñó, gruñimos, gruñisteis, gruñeron",
      "gruñía, gruñías, gruñía, gruñíamos, gruñíais, gruñían",
      "gruñiré, gruñirás, gruñirá, gruñiremos, gruñiréis, gruñirán",
      "gruñiría, gruñirías, gruñiría, gruñiríamos, gruñiríais, gruñirían",
      "gruña, gruñas, gruña, gruñamos, gruñáis, gruñan",
      "gruñera, gruñeras, gruñera, gruñéramos, gruñerais, gruñeran"},
     "gruñido"},
    {"teñir", "pedir",
     {"tiño, tiñes, tiñe, teñimos, teñís, tiñen", "teñí, teñiste, tiñó, teñimos, teñisteis, tiñeron",
      "teñía, teñías, teñía, teñíamos, teñíais, teñían", "teñiré, teñirás, teñirá, teñiremos, teñiréis, teñirán",
      "teñiría, teñirías, teñiría, teñiríamos, teñiríais, teñirían", "tiña, tiñas, tiña, tiñamos, tiñáis, tiñan",
      "tiñera, tiñeras, tiñera, tiñéramos, tiñerais, tiñeran"},
     "teñido"},
    {"tañer", "comer",
     {"taño, tañes, tañe, tañemos, tañéis, tañen", "tañí, tañiste, tañó, tañimos, tañisteis, tañeron",
      "tañía, tañías, tañía, tañíamos, tañíais, tañían", "tañeré, tañerás, tañerá, tañeremos, tañeréis, tañerán",
      "tañería, tañerías, tañería, tañeríamos, tañeríais, tañerían", "taña, tañas, taña, tañamos, tañáis, tañan",
      "tañera, tañeras, tañera, tañéramos, tañerais, tañeran"},
     "tañido"},
    {"almorzar", "contar",
     {"almuerzo, almuerzas, almuerza, almorzamos, almorzáis, almuerzan",
      "almorcé, almorzaste, almorzó, almorzamos, almorzasteis, almorzaron",
      "almorzaba, almorzabas, almorzaba, almorzábamos, almorzabais, almorzaban",
      "almorzaré, almorzarás, almorzará, almorzaremos, almorzaréis, almorzarán",
      "almorzaría, almorzarías, almorzaría, almorzaríamos, almorzaríais, almorzarían",
      "almuerce, almuerces, almuerce, almorcemos, almorcéis, almuercen",
      "almorzara, almorzaras, almorzara, almorzáramos, almorzarais, almorzaran"},
     "almorzado"},
    {"avergonzar", "contar",
     {"avergüenzo, avergüenzas, avergüenza, avergonzamos, avergonzáis, avergüenzan",
      "avergoncé, avergonzaste, avergonzó, avergonzamos, avergonzasteis, avergonzaron",
      "avergonzaba, avergonzabas, avergonzaba, avergonzábamos, avergonzabais, avergonzaban",
      "avergonzaré, avergonzarás, avergonzará, avergonzaremos, avergonzaréis, avergonzarán",
      "avergonzaría, avergonzarías, avergonzaría, avergonzaríamos, avergonzaríais, avergonzarían",
      "avergüence, avergüences, avergüence, avergoncemos, avergoncéis, avergüencen",
      "avergonzara, avergonzaras, avergonzara, avergonzáramos, avergonzarais, avergonzaran"},
     "avergonzado"},
    {"oler", "volver",
     {"huelo, hueles, huele, olemos, oléis, huelen", "olí, oliste, olió, olimos, olisteis, olieron",
      "olía, olías, olía, olíamos, olíais, olían", "oleré, olerás, olerá, oleremos, oleréis, olerán",
      "olería, olerías, olería, oleríamos, oleríais, olerían", "huela, huelas, huela, olamos, oláis, huelan",
      "oliera, olieras, oliera, oliéramos, olierais, olieran"},
     "olido"},
    {"errar", "pensar",
     {"yerro, yerras, yerra, erramos, erráis, yerran", "erré, erraste, erró, erramos, errasteis, erraron",
      "erraba, errabas, erraba, errábamos, errabais, erraban", "erraré, errarás, errará, erraremos, erraréis, errarán",
      "erraría, errarías, erraría, erraríamos, erraríais, errarían", "yerre, yerres, yerre, erremos, erréis, yerren",
      "errara, erraras, errara, erráramos, errarais, erraran"},
     "errado"},
    {"adquirir", "adquirir",
     {"adquiero, adquieres, adquiere, adquirimos, adquirís, adquieren",
      "adquirí, adquiriste, adquirió, adquirimos, adquiristeis, adquirieron",
      "adquiría, adquirías, adquiría, adquiríamos, adquiríais, adquirían",
      "adquiriré, adquirirás, adquirirá, adquiriremos, adquiriréis, adquirirán",
      "adquiriría, adquirirías, adquiriría, adquiriríamos, adquiriríais, adquirirían",
      "adquiera, adquieras, adquiera, adquiramos, adquiráis, adquieran",
      "adquiriera, adquirieras, adquiriera, adquiriéramos, adquirierais, adquirieran"},
     "adquirido"},
    {"prever", "ver",
     {"preveo, prevés, prevé, prevemos, prevéis, prevén", "preví, previste, previó, previmos, previsteis, previeron",
      "preveía, preveías, preveía, preveíamos, preveíais, preveían",
      "preveré, preverás, preverá, preveremos, preveréis, preverán",
      "prevería, preverías, prevería, preveríamos, preveríais, preverían",
      "prevea, preveas, prevea, preveamos, preveáis, prevean",
      "previera, previeras, previera, previéramos, previerais, previeran"},
     "previsto"},
    {"contener", "tener",
     {"contengo, contienes, contiene, contenemos, contenéis, contienen",
      "contuve, contuviste, contuvo, contuvimos, contuvisteis, contuvieron",
      "contenía, contenías, contenía, conteníamos, conteníais, contenían",
      "contendré, contendrás, contendrá, contendremos, contendréis, contendrán",
      "contendría, contendrías, contendría, contendríamos, contendríais, contendrían",
      "contenga, contengas, contenga, contengamos, contengáis, contengan",
      "contuviera, contuvieras, contuviera, contuviéramos, contuvierais, contuvieran"},
     "contenido"},
    {"satisfacer", "satisfacer",
     {"satisfago, satisfaces, satisface, satisfacemos, satisfacéis, satisfacen",
      "satisfice, satisficiste, satisfizo, satisficimos, satisficisteis, satisficieron",
      "satisfacía, satisfacías, satisfacía, satisfacíamos, satisfacíais, satisfacían",
      "satisfaré, satisfarás, satisfará, satisfaremos, satisfaréis, satisfarán",
      "satisfaría, satisfarías, satisfaría, satisfaríamos, satisfaríais, satisfarían",
      "satisfaga, satisfagas, satisfaga, satisfagamos, satisfagáis, satisfagan",
      "satisficiera, satisficieras, satisficiera, satisficiéramos, satisficierais, satisficieran"},
     "satisfecho"},
    {"bendecir", "bendecir",
     {"bendigo, bendices, bendice, bendecimos, bendecís, bendicen",
      "bendije, bendijiste, bendijo, bendijimos, bendijisteis, bendijeron",
      "bendecía, bendecías, bendecía, bendecíamos, bendecíais, bendecían",
      "bendeciré, bendecirás, bendecirá, bendeciremos, bendeciréis, bendecirán",
      "bendeciría, bendecirías, bendeciría, bendeciríamos, bendeciríais, bendecirían",
      "bendiga, bendigas, bendiga, bendigamos, bendigáis, bendigan",
      "bendijera, bendijeras, bendijera, bendijéramos, bendijerais, bendijeran"},
     "bendecido"},
    {"escribir", "vivir",
     {"escribo, escribes, escribe, escribimos, escribís, escriben",
      "escribí, escribiste, escribió, escribimos, escribisteis, escribieron",
      "escribía, escribías, escribía, escribíamos, escribíais, escribían",
      "escribiré, escribirás, escribirá, escribiremos, escribiréis, escribirán",
      "escribiría, escribirías, escribiría, escribiríamos, escribiríais, escribirían",
      "escriba, escribas, escriba, escribamos, escribáis, escriban",
      "escribiera, escribieras, escribiera, escribiéramos, escribierais, escribieran"},
     "escrito"},
    {"descubrir", "vivir",
     {"descubro, descubres, descubre, descubrimos, descubrís, descubren",
      "descubrí, descubriste, descubrió, descubrimos, descubristeis, descubrieron",
      "descubría, descubrías, descubría, descubríamos, descubríais, descubrían",
      "descubriré, descubrirás, descubrirá, descubriremos, descubriréis, descubrirán",
      "descubriría, descubrirías, descubriría, descubriríamos, descubriríais, descubrirían",
      "descubra, descubras, descubra, descubramos, descubráis, descubran",
      "descubriera, descubrieras, descubriera, descubriéramos, descubrierais, descubrieran"},
     "descubierto"},
};

// Haber in the seven simple tenses, -ra and -se, for the compound tenses.
const char* const kHaber[7] = {
    "he, has, ha, hemos, habéis, han", "hube, hubiste, hubo, hubimos, hubisteis, hubieron",
    "había, habías, había, habíamos, habíais, habían", "habré, habrás, habrá, habremos, habréis, habrán",
    "habría, habrías, habría, habríamos, habríais, habrían", "haya, hayas, haya, hayamos, hayáis, hayan",
    "hubiera, hubieras, hubiera, hubiéramos, hubierais, hubieran"};
// Tense 14 in -se takes its haber from here. It is written out by hand instead of being made with
// SeForm(), so the compound -se forms do not depend on that helper.
const char* const kHaberSe = "hubiese, hubieses, hubiese, hubiésemos, hubieseis, hubiesen";
// Indexed by person minus one. The third person has se in both numbers, hence the same text at 2
// and 5. The trailing space is part of the entry, so joining "me " and "voy" gives "me voy" with
// nothing added in between.
const char* const kPronouns[6] = {"me ", "te ", "se ", "nos ", "os ", "se "};

// Cuts a list at its commas and drops the spaces in front of each part: "voy, vas, va" gives voy,
// vas and va. Spaces inside or after a part stay. An empty line gives an empty vector.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    std::string w;
    // getline returns what stands before the next comma, and the rest of the line at the end, so
    // the last form needs no comma after it. A comma at the very end would not add an empty form.
    while (std::getline(in, w, ',')) {
        while (!w.empty() && w.front() == ' ') w.erase(0, 1);
        // An empty part between two commas is kept, so the forms after it hold their place: "a,,b"
        // gives three entries with the middle one empty. Dropping it would move later persons
        // forward by one.
        out.push_back(w);
    }
    return out;
}

// The -se form of a past subjunctive in -ra (the last "ra" exchanged).
std::string SeForm(std::string ra) {
    // The search runs from the end because the stem can contain the same syllable. In erraras "ra"
    // stands at 2 and at 4: the last one gives errases, the first would give errseras. The
    // accented á has other bytes than a, so in erráramos the match is again the ending, which
    // gives errásemos.
    const size_t at = ra.rfind("ra");
    // replace() throws when its position is npos, so a form without "ra" comes back unchanged.
    // Both syllables are two bytes long, so what follows (s, mos, is, n) stays where it is.
    if (at != std::string::npos) ra.replace(at, 2, "se");
    return ra;
}

// Turns a model name of the tables above into the number that ConjugateInfinitive() takes. Looking
// it up by name keeps the hand cases valid if the models are put in another order, while renaming
// a model makes the cases that use it fail.
uint8_t ModelNumber(const std::string& name) {
    // The model table is compared in CP437, so the name is converted first. For plain letters this
    // changes nothing, but oír and reír contain an í that is two bytes in UTF-8 and one in CP437,
    // and would not be found without the conversion.
    const std::string cp = Utf8ToCp437(name);
    // Models count from 1, and the last number is kModelCount itself, hence <= in the condition.
    // Entry 0 is not compared, which leaves 0 free to mean that no model was found.
    for (int i = 1; i <= verbs::kModelCount; ++i)
        if (cp == verbs::kConjugationModels[i].name) return uint8_t(i);
    // ADD_FAILURE marks the running test as failed without leaving it, which works in a function
    // that returns a value, where the ASSERT macros do not compile. The other verbs are still
    // checked.
    ADD_FAILURE() << "no model " << name;
    // With 0 the conjugator falls back to the regular forms, so an unknown name is usually
    // followed by mismatches for an irregular verb. The message about the model comes first and is
    // the one to look at.
    return 0;
}

// The expected six forms of a tense, with both variants.
std::vector<std::string> Expected(const HandCase& c, int tense, bool ra, const std::string& pronoun = "",
                                  int personPronouns = 0) {
    // ra makes a difference in tenses 7 and 14 alone; the other twelve give the same list for both
    // values. The tense must be from 1 to 14, since it is used below as an index without a check.
    std::vector<std::string> forms;
    if (tense <= 7) {
        // Tense 1 reads simple[0] and tense 7 reads simple[6].
        forms = Split(c.simple[tense - 1]);
        // The table holds the past subjunctive in -ra, so the other variant is derived here form
        // by form: tuviéramos becomes tuviésemos. The accent needs no work, because it falls on
        // the same vowel in both.
        if (tense == 7 && !ra)
            for (auto& f : forms) f = SeForm(f);
    } else {
        // Subtracting 8 pairs each compound tense with the simple tense of haber it is built on:
        // tense 8 takes kHaber[0] (he), tense 10 takes kHaber[2] (había), tense 14 takes kHaber[6]
        // (hubiera). In tense 14 with ra false the whole list is exchanged for kHaberSe.
        forms = Split(tense == 14 && !ra ? kHaberSe : kHaber[tense - 8]);
        // "hemos" and "tenido" become "hemos tenido". The space is made a std::string first,
        // because two plain C strings cannot be added.
        for (auto& f : forms) f += std::string(" ") + c.participle;
    }
    // Any value other than zero asks for pronouns. This comes after the participle has been added,
    // so the pronoun lands before haber: "he levantado" becomes "me he levantado". The loop writes
    // to six places without asking for the size, so the list in the table must have six forms.
    if (personPronouns)
        for (int p = 0; p < 6; ++p) forms[size_t(p)] = kPronouns[p] + forms[size_t(p)];
    (void)pronoun;
    return forms;
}

// The actual side of the comparisons. It takes and returns UTF-8 like the tables, and hides that
// the conjugator works in CP437 and writes into an array of the caller. The result has six entries
// in the order of the persons, empty ones included.
std::vector<std::string> Conjugated(const std::string& verb, uint8_t model, int tense, bool ra) {
    VerbForm forms[6];
    // The conjugator fills all six places in one call. The tense is passed on as it is, so the
    // numbering of this file, 1 to 14, is also the numbering the conjugator must follow.
    ConjugateInfinitive(Utf8ToCp437(verb), model, uint16_t(tense), ra, forms);
    std::vector<std::string> out;
    // Converting back before comparing lets the expected text be plain UTF-8 literals and makes a
    // failure readable in the test log. The strings belong to the vector, so they outlive the
    // array of forms.
    for (const auto& f : forms) out.push_back(Cp437ToUtf8(f.View()));
    return out;
}

// Makes one string of a list, in the same layout as the tables, so a tense is compared in a single
// check and a failure shows all six persons side by side. A list with a missing or an extra form
// also differs, because its number of separators does.
std::string Joined(const std::vector<std::string>& forms) {
    std::string s;
    // The separator goes before each form except the first, so nothing trails at the end. Empty
    // forms still count: six of them give five separators, the text that the case of the empty
    // verb expects below.
    for (size_t i = 0; i < forms.size(); ++i) s += (i ? ", " : "") + forms[i];
    return s;
}

// Runs each verb through sixteen comparisons: twelve tenses once, and tenses 7 and 14 in both
// variants. With six persons that is 96 forms for a verb, the same number as the lines --tsv
// prints for it.
TEST(Conjugation, HardVerbsInEveryTenseAndBothVariants) {
    // A loop over a short table would pass without checking much. This fails the test when the
    // table falls under forty verbs, for instance after a careless merge.
    ASSERT_GE(std::size(kHandCases), 40u);
    for (const HandCase& c : kHandCases) {
        // Looked up once for each verb, so a misspelt model is reported a single time and not
        // again in each tense.
        const uint8_t model = ModelNumber(c.model);
        for (int tense = 1; tense <= 14; ++tense)
            for (bool ra : {true, false}) {
                // Outside tenses 7 and 14 the second round would repeat the first. Of the 28
                // combinations this drops twelve.
                if (!ra && tense != 7 && tense != 14) continue;
                // EXPECT lets the loop go on after a difference, so one run shows all wrong tenses
                // of all verbs. The message names what the two strings do not, for example "morir
                // (dormir), tense 7 -se".
                EXPECT_EQ(Joined(Conjugated(c.verb, model, tense, ra)), Joined(Expected(c, tense, ra)))
                    << c.verb << " (" << c.model << "), tense " << tense << (ra ? "" : " -se");
            }
    }
}

// Pronominal verbs carry their pronoun before each form, compound tenses
// before haber; a verb of several words keeps the others after each form.
TEST(Conjugation, PronominalVerbsAndPhrases) {
    // The forms are those of levantar without pronoun; Expected() puts the pronouns in front. Its
    // verb and model entries are not read in this test, which passes "levantarse" and "hablar"
    // itself. The levantar forms are regular, so a difference points to the pronoun or to the
    // removal of -se from the infinitive.
    const HandCase levantarse = {
        "levantar", "hablar",
        {"levanto, levantas, levanta, levantamos, levantáis, levantan",
         "levanté, levantaste, levantó, levantamos, levantasteis, levantaron",
         "levantaba, levantabas, levantaba, levantábamos, levantabais, levantaban",
         "levantaré, levantarás, levantará, levantaremos, levantaréis, levantarán",
         "levantaría, levantarías, levantaría, levantaríamos, levantaríais, levantarían",
         "levante, levantes, levante, levantemos, levantéis, levanten",
         "levantara, levantaras, levantara, levantáramos, levantarais, levantaran"},
        "levantado"};
    // Here no combination is skipped, unlike in the test above. The 28 comparisons therefore also
    // show that the variant has no effect where a tense has just one: "me levanto" must come back
    // for both values of ra. In tense 14 they give "me hubiera levantado" and "me hubiese
    // levantado".
    for (int tense = 1; tense <= 14; ++tense)
        for (bool ra : {true, false})
            EXPECT_EQ(Joined(Conjugated("levantarse", ModelNumber("hablar"), tense, ra)),
                      Joined(Expected(levantarse, tense, ra, "", 1)))
                << "levantarse, tense " << tense << (ra ? "" : " -se");

    // These lists are complete as written, pronouns and extra words included, and do not go
    // through Expected(). They cover what that function cannot build: irregular stems behind a
    // pronoun, and words that follow the verb.
    struct {
        // The full dictionary entry. The ending may stand in the middle of it: in "darse cuenta"
        // the conjugator has to find darse, put the pronoun before the form and keep cuenta behind
        // it, which gives "me di cuenta".
        const char* verb;
        // The model of the bare verb: irse goes with ir and reírse with reír, as the pronoun does
        // not influence the conjugation. "Se rio" stays without accent, since the pronoun is a
        // word of its own.
        const char* model;
        // One tense for each verb is enough, chosen where the verb shows its irregularity or, for
        // quejarse in tense 8, where the pronoun has to stand before haber.
        int tense;
        const char* forms;
    } kCases[] = {
        {"acordarse", "contar", 1, "me acuerdo, te acuerdas, se acuerda, nos acordamos, os acordáis, se acuerdan"},
        {"quejarse", "hablar", 8,
         "me he quejado, te has quejado, se ha quejado, nos hemos quejado, os habéis quejado, se han quejado"},
        {"irse", "ir", 1, "me voy, te vas, se va, nos vamos, os vais, se van"},
        {"reírse", "reír", 2, "me reí, te reíste, se rio, nos reímos, os reísteis, se rieron"},
        {"dormirse", "dormir", 6, "me duerma, te duermas, se duerma, nos durmamos, os durmáis, se duerman"},
        {"echar de menos", "hablar", 1,
         "echo de menos, echas de menos, echa de menos, echamos de menos, echáis de menos, echan de menos"},
        {"darse cuenta", "dar", 2,
         "me di cuenta, te diste cuenta, se dio cuenta, nos dimos cuenta, os disteis cuenta, se dieron cuenta"},
    };
    // The variant is fixed to -ra. The cases use tenses 1, 2, 6 and 8, which have one variant
    // each; a new case in tense 7 or 14 would have to list its -ra forms.
    for (const auto& c : kCases)
        EXPECT_EQ(Joined(Conjugated(c.verb, ModelNumber(c.model), c.tense, true)), c.forms)
            << c.verb << ", tense " << c.tense;
}

// Whatever arrives, six forms come back, none longer than 40 characters: a
// verb typed with accents or capitals is the verb; a model that does not
// fit, or none at all, gives the regular forms of the ending.
TEST(Conjugation, BadInputStillFillsTheForms) {
    struct {
        const char* verb;
        uint8_t model;
        int tense;
        const char* forms;  // nullptr: only filled and short enough
    } kCases[] = {
        {"HABLAR", 1, 1, "hablo, hablas, habla, hablamos, habláis, hablan"},
        {"Hablár", 1, 2, "hablé, hablaste, habló, hablamos, hablasteis, hablaron"},
        {"HABLÁR", 1, 1, "hablo, hablas, habla, hablamos, habláis, hablan"},  // Á in small letters too
        {"VIVÍR", 0, 2, "viví, viviste, vivió, vivimos, vivisteis, vivieron"},  // Í as well
        {"OÍR", 0, 1, nullptr},
        {"buscar", 0, 2, "busqué, buscaste, buscó, buscamos, buscasteis, buscaron"},
        {"buscar", 250, 6, "busque, busques, busque, busquemos, busquéis, busquen"},
        {"comer", 4 /* pensar: an -ar model */, 1, "como, comes, come, comemos, coméis, comen"},
        {"contener", 2, 2, "contení, conteniste, contenió, contenimos, contenisteis, contenieron"},
        {"abolir", 3, 1, "abolo, aboles, abole, abolimos, abolís, abolen"},
        {"soler", 8, 1, "suelo, sueles, suele, solemos, soléis, suelen"},
        {"", 1, 1, ", , , , , "},
        {"casa", 1, 1, "casa, casa, casa, casa, casa, casa"},
        {"desoxirribonucleoproteinizacionalizarse", 1, 14, nullptr},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaar", 200, 12, nullptr},
        {"r", 1, 1, "r, r, r, r, r, r"},
        {"ar", 1, 4, "aré, arás, ará, aremos, aréis, arán"},
    };
    for (const auto& c : kCases) {
        // "contener" with the regular -er model: the rules, not the irregular verb.
        const bool checkOnly = c.forms == nullptr;
        for (bool ra : {true, false}) {
            VerbForm forms[6];
            for (auto& f : forms) f = "garbage";
            ConjugateInfinitive(Utf8ToCp437(c.verb), c.model, uint16_t(c.tense), ra, forms);
            for (int p = 0; p < 6; ++p) {
                EXPECT_LE(forms[p].Length(), 40) << c.verb << " person " << p + 1;
                if (checkOnly) {
                    EXPECT_FALSE(forms[p].Empty()) << c.verb << " person " << p + 1;
                }
                EXPECT_NE(forms[p].View(), "garbage") << c.verb << " person " << p + 1;
            }
            if (!checkOnly && ra) {
                std::vector<std::string> got;
                for (const auto& f : forms) got.push_back(Cp437ToUtf8(f.View()));
                EXPECT_EQ(Joined(got), c.forms) << c.verb << " model " << int(c.model);
            }
        }
    }
}

}  // namespace
