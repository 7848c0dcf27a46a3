// The broken forms of two sentences for every shipped table, written as the broken text looks in
// Windows-1251 (UTF-8 here for reading; tests convert it), with what the table makes of them.
#pragma once

#include <string>

#include "strings/cp1251.h"

namespace tarvisk::testing {

struct ShippedCase {
  const char* file;     // under charsets/
  const char* broken;   // as the user sees it in Windows-1251
  const char* correct;  // what the table must make of it
};

inline constexpr char kSentence[] = "Завтра мы поедем за город, если будет хорошая погода.";
inline constexpr char kPangram[] = "Съешь же ещё этих мягких французских булок, да выпей чаю.";
inline constexpr char kUkrainianSentence[] = "Завтра ми поїдемо за місто, якщо буде гарна погода.";
// A Ukrainian pangram: every letter of the alphabet, є ї і ґ among them.
inline constexpr char kUkrainianPangram[] = "Чуєш їх, доцю, га? Кумедна ж ти, прощайся без ґольфів!";
// A byte table cannot tell ё (D1 91) in UTF-8 from Б (D0 91).
inline constexpr char kPangramThroughUtf8Table[] =
    "Съешь же ещБ этих мягких французских булок, да выпей чаю.";
// KOI8-R shows the ё of Windows-1251 as box drawing that Windows-1251 lacks: a copy keeps "?".
inline constexpr char kPangramThroughKoi8Screen[] =
    "Съешь же ещ? этих мягких французских булок, да выпей чаю.";

inline constexpr ShippedCase kSentenceCases[] = {
    {"koi8r-shown-as-cp1251.charset", "ъБЧФТБ НЩ РПЕДЕН ЪБ ЗПТПД, ЕУМЙ ВХДЕФ ИПТПЫБС РПЗПДБ.", kSentence},
    {"cp1251-shown-as-koi8r.charset", "гЮБРПЮ ЛШ ОНЕДЕЛ ГЮ ЦНПНД, ЕЯКХ АСДЕР УНПНЬЮЪ ОНЦНДЮ.", kSentence},
    {"cp866-shown-as-cp1251.charset",
     "‡\u00A0ўва\u00A0 ¬л Ї®Ґ¤Ґ¬ §\u00A0 Ј®а®¤, Ґб«Ё Ўг¤Ґв е®а®и\u00A0п Ї®Ј®¤\u00A0.", kSentence},
    {"iso8859-5-shown-as-cp1251.charset", "·РТваР Ьл ЯЮХФХЬ ЧР УЮаЮФ, ХбЫШ СгФХв еЮаЮиРп ЯЮУЮФР.", kSentence},
    {"maccyrillic-shown-as-cp1251.charset", "‡автра мы поедем за город, если будет хорошаЯ погода.", kSentence},
    {"utf8-shown-as-cp1251.charset",
     "Р—Р°РІС‚СЂР° РјС‹ РїРѕРµРґРµРј Р·Р° РіРѕСЂРѕРґ, РµСЃР»Рё Р±СѓРґРµС‚ С…РѕСЂРѕС€Р°СЏ РїРѕРіРѕРґР°.", kSentence},
    {"utf8-shown-as-cp866.charset",
     "Р—Р°РІС‚СЂР° РјС‹ РїРѕРµРґРµРј Р·Р° РіРѕСЂРѕРґ, РµСЃР»Рё Р±СѓРґРµС‚ С…РѕСЂРѕС€Р°СЏ РїРѕРіРѕРґР°.", kSentence},
    {"jcuken-typed-as-qwerty.charset", "Pfdnhf vs gjtltv pf ujhjl? tckb ,eltn [jhjifz gjujlf/", kSentence},
    {"koi8u-shown-as-cp1251.charset", "ъБЧФТБ НЙ РП§ДЕНП ЪБ Н¦УФП, СЛЭП ВХДЕ ЗБТОБ РПЗПДБ.", kUkrainianSentence},
};

inline constexpr ShippedCase kPangramCases[] = {
    {"koi8r-shown-as-cp1251.charset", "уЯЕЫШ ЦЕ ЕЭЈ ЬФЙИ НСЗЛЙИ ЖТБОГХЪУЛЙИ ВХМПЛ, ДБ ЧЩРЕК ЮБА.", kPangram},
    {"cp1251-shown-as-koi8r.charset", "яЗЕЬЭ ФЕ ЕЫ? ЩРХУ ЛЪЦЙХУ ТПЮМЖСГЯЙХУ АСКНЙ, ДЮ БШОЕИ ВЮЧ.",
     kPangramThroughKoi8Screen},
    {"cp866-shown-as-cp1251.charset",
     "‘кҐим ¦Ґ Ґйс нвЁе ¬пЈЄЁе да\u00A0\u00ADжг§бЄЁе Ўг«®Є, ¤\u00A0 ўлЇҐ© з\u00A0о.", kPangram},
    {"iso8859-5-shown-as-cp1251.charset", "БкХим ЦХ Хйс нвШе ЬпУЪШе даРЭжгЧбЪШе СгЫЮЪ, ФР ТлЯХЩ зРо.", kPangram},
    {"maccyrillic-shown-as-cp1251.charset", "‘ъешь же ещЮ этих мЯгких французских булок, да выпей чаю.", kPangram},
    {"utf8-shown-as-cp1251.charset",
     "РЎСЉРµС€СЊ Р¶Рµ РµС‰С‘ СЌС‚РёС… РјСЏРіРєРёС… С„СЂР°РЅС†СѓР·СЃРєРёС… Р±СѓР»РѕРє, РґР° РІС‹РїРµР№ С‡Р°СЋ.",
     kPangramThroughUtf8Table},
    {"utf8-shown-as-cp866.charset",
     "РЎСЉРµС€СЊ Р¶Рµ РµС‰С‘ СЌС‚РёС… РјСЏРіРєРёС… С„СЂР°РЅС†СѓР·СЃРєРёС… Р±СѓР»РѕРє, РґР° РІС‹РїРµР№ С‡Р°СЋ.",
     kPangramThroughUtf8Table},
    {"jcuken-typed-as-qwerty.charset", "C]tim ;t to` 'nb[ vzurb[ ahfywepcrb[ ,ekjr? lf dsgtq xf./", kPangram},
    {"koi8u-shown-as-cp1251.charset", "юХ¤Ы §И, ДПГА, ЗБ? лХНЕДОБ Ц ФЙ, РТПЭБКУС ВЕЪ \u00ADПМШЖ¦Ч!", kUkrainianPangram},
};

// The Windows-1251 bytes of a UTF-8 literal of these cases.
inline std::string Bytes(const char* utf8) { return Utf8ToCp1251(utf8).value(); }

}  // namespace tarvisk::testing
