// How often the Japanese engine offers the everyday word first, on the built-in dictionaries (or on images
// generated into a folder by kjdcgen, for comparing a new generation before it is built in).
// Words: the whole reading is typed and the candidate list is taken as the candidate bar shows it (predictions
// for the whole reading, then clause and kana candidates); the expected word's rank counts. Sentences: the whole
// reading is converted as Space does and the first candidate of every clause joined must equal the expected text.
// Lists of each: three development lists, which tuning may look at, and a held-out list of the same kind, whose
// totals alone are looked at (its misses are printed only with --misses). Prints top-1 and top-3 rates of the
// words, the exact rate of the sentences, and every miss with what came first.
//   bench_japanesequality [--images DIR] [--list development|held-out|all] [--quiet] [--misses]
#include "composingtext.h"
#include "kanjiimages.h"
#include "kanjienginejajp.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <memory>

namespace {

// A reading in hiragana and the text expected for it, both UTF-8 literals that are converted with
// QString::fromUtf8 where they are used.
struct Pair
{
    const char *reading;
    const char *expected;
};

// Development lists: tuning may look at these.
const Pair DevelopmentWords1[] = {
    // One kana.
    { "め", "目" }, { "て", "手" }, { "き", "木" }, { "ひ", "日" }, { "え", "絵" }, { "は", "歯" }, { "ち", "血" },
    { "け", "毛" }, { "ゆ", "湯" }, { "か", "蚊" }, { "た", "田" }, { "こ", "子" },
    // Two kana.
    { "やま", "山" }, { "みず", "水" }, { "かわ", "川" }, { "とり", "鳥" }, { "あめ", "雨" }, { "いぬ", "犬" },
    { "ねこ", "猫" }, { "うみ", "海" }, { "そら", "空" }, { "はな", "花" }, { "ひと", "人" }, { "くち", "口" },
    { "みみ", "耳" }, { "あし", "足" }, { "いえ", "家" }, { "みせ", "店" }, { "えき", "駅" }, { "ほん", "本" },
    { "かみ", "紙" }, { "いし", "石" }, { "つき", "月" }, { "ほし", "星" }, { "くに", "国" }, { "まち", "町" },
    { "むら", "村" }, { "もり", "森" }, { "なつ", "夏" }, { "ふゆ", "冬" }, { "あさ", "朝" }, { "よる", "夜" },
    { "ゆき", "雪" }, { "かぜ", "風" }, { "うた", "歌" }, { "みち", "道" }, { "はこ", "箱" },
    // Verbs.
    { "たべる", "食べる" }, { "のむ", "飲む" }, { "みる", "見る" }, { "いく", "行く" }, { "くる", "来る" },
    { "かく", "書く" }, { "よむ", "読む" }, { "きく", "聞く" }, { "はなす", "話す" }, { "あるく", "歩く" },
    { "はしる", "走る" }, { "ねる", "寝る" }, { "おきる", "起きる" }, { "かう", "買う" },
    // Adjectives.
    { "おおきい", "大きい" }, { "ちいさい", "小さい" }, { "あたらしい", "新しい" }, { "ふるい", "古い" },
    { "たかい", "高い" }, { "やすい", "安い" }, { "あかい", "赤い" }, { "しろい", "白い" }, { "ながい", "長い" },
    { "はやい", "早い" },
    // Longer nouns.
    { "くるま", "車" }, { "でんしゃ", "電車" }, { "がっこう", "学校" }, { "かいしゃ", "会社" }, { "しごと", "仕事" },
    { "でんわ", "電話" }, { "てんき", "天気" }, { "びょういん", "病院" }, { "ともだち", "友達" },
    { "せんせい", "先生" }, { "かぞく", "家族" }, { "じかん", "時間" }, { "きょう", "今日" }, { "あした", "明日" },
    { "しんぶん", "新聞" }, { "たまご", "卵" }, { "さかな", "魚" }, { "やさい", "野菜" }, { "にほん", "日本" },
    { "たてもの", "建物" },
    // A printer operator's words.
    { "ひづけ", "日付" }, { "せいひん", "製品" }, { "せいぞう", "製造" }, { "しょうみきげん", "賞味期限" },
    { "しょうひきげん", "消費期限" }, { "せいぞうび", "製造日" }, { "ろっと", "ロット" }, { "ばんごう", "番号" },
    { "こうじょう", "工場" }, { "いんさつ", "印刷" }, { "きげん", "期限" }, { "すうりょう", "数量" },
    { "けんさ", "検査" }, { "しょうひん", "商品" }, { "ねんがっぴ", "年月日" },
};

// For each sentence only the joined text is compared, so the engine may split the clauses anywhere
// as long as the first candidates add up to the expected text.
const Pair DevelopmentSentences1[] = {
    { "あにはいしゃです", "兄は医者です" },
    { "いんさつをかいしする", "印刷を開始する" },
    { "いかなければならないのです", "行かなければならないのです" },
    { "きょうはあめです", "今日は雨です" },
    { "わたしはがくせいです", "私は学生です" },
    { "ほんをよむ", "本を読む" },
    { "みずをのむ", "水を飲む" },
    { "やまにのぼる", "山に登る" },
    { "くるまをかう", "車を買う" },
    { "でんしゃでいく", "電車で行く" },
    { "あしたはやすみです", "明日は休みです" },
    { "ねこがすきです", "猫が好きです" },
    { "てがみをかく", "手紙を書く" },
    { "しょうみきげんをいんさつする", "賞味期限を印刷する" },
    { "せいぞうびをかくにんする", "製造日を確認する" },
    { "ろっとばんごうをにゅうりょくする", "ロット番号を入力する" },
    { "にほんごをべんきょうする", "日本語を勉強する" },
    { "えきまであるく", "駅まで歩く" },
    { "ぱんをたべる", "パンを食べる" },
    { "かぜがつよい", "風が強い" },
    { "おちゃをのみます", "お茶を飲みます" },
    { "いぬとさんぽする", "犬と散歩する" },
};

// The second development lists (once held out, now looked at).
const Pair DevelopmentWords2[] = {
    // One kana.
    { "せ", "背" }, { "ほ", "穂" }, { "と", "戸" }, { "よ", "世" }, { "み", "実" }, { "お", "尾" }, { "す", "巣" },
    { "な", "名" }, { "ね", "根" }, { "ま", "間" }, { "く", "区" }, { "や", "矢" },
    // Two kana.
    { "あお", "青" }, { "あか", "赤" }, { "いと", "糸" }, { "うし", "牛" }, { "うま", "馬" }, { "えだ", "枝" },
    { "かお", "顔" }, { "かさ", "傘" }, { "かた", "肩" }, { "かべ", "壁" }, { "きた", "北" }, { "くも", "雲" },
    { "くび", "首" }, { "こえ", "声" }, { "さけ", "酒" }, { "しお", "塩" }, { "しま", "島" }, { "たけ", "竹" },
    { "たに", "谷" }, { "つち", "土" }, { "なか", "中" }, { "なみ", "波" }, { "にし", "西" }, { "にく", "肉" },
    { "はね", "羽" }, { "はら", "腹" }, { "ふね", "船" }, { "へや", "部屋" }, { "ほね", "骨" }, { "まど", "窓" },
    { "むし", "虫" }, { "ゆび", "指" }, { "ゆめ", "夢" }, { "こめ", "米" }, { "かぎ", "鍵" }, { "てら", "寺" },
    // Verbs.
    { "おしえる", "教える" }, { "つくる", "作る" }, { "あらう", "洗う" }, { "まつ", "待つ" }, { "もつ", "持つ" },
    { "すわる", "座る" }, { "およぐ", "泳ぐ" }, { "うたう", "歌う" }, { "わらう", "笑う" }, { "あそぶ", "遊ぶ" },
    { "おぼえる", "覚える" }, { "わすれる", "忘れる" }, { "はたらく", "働く" }, { "すむ", "住む" },
    // Adjectives.
    { "ひくい", "低い" }, { "おもい", "重い" }, { "かるい", "軽い" }, { "つよい", "強い" }, { "よわい", "弱い" },
    { "ひろい", "広い" }, { "せまい", "狭い" }, { "あまい", "甘い" }, { "たのしい", "楽しい" },
    { "かなしい", "悲しい" },
    // Longer nouns.
    { "ひこうき", "飛行機" }, { "じてんしゃ", "自転車" }, { "としょかん", "図書館" }, { "びょうき", "病気" },
    { "りょうり", "料理" }, { "しゅくだい", "宿題" }, { "べんきょう", "勉強" }, { "かいもの", "買い物" },
    { "おんがく", "音楽" }, { "えいが", "映画" }, { "くうこう", "空港" }, { "れいぞうこ", "冷蔵庫" },
    { "しんごう", "信号" }, { "ちかてつ", "地下鉄" }, { "たんじょうび", "誕生日" }, { "やくそく", "約束" },
    { "ぎんこう", "銀行" }, { "ゆうびんきょく", "郵便局" }, { "いもうと", "妹" }, { "おとうと", "弟" },
    // A printer operator's words.
    { "せいぞうばんごう", "製造番号" }, { "しゅっかび", "出荷日" }, { "ろっとばんごう", "ロット番号" },
    { "ひんしつ", "品質" }, { "ざいこ", "在庫" }, { "しゅっか", "出荷" }, { "ないようりょう", "内容量" },
    { "ほぞんほうほう", "保存方法" }, { "げんざいりょう", "原材料" }, { "せいぞうしゃ", "製造者" },
    { "ひんばん", "品番" }, { "ばーこーど", "バーコード" }, { "ようき", "容器" }, { "ほうそう", "包装" },
};

// Scored the same way as the first sentence list, and counted in its own totals before the three
// development lists are summed.
const Pair DevelopmentSentences2[] = {
    { "ちちはかいしゃいんです", "父は会社員です" },
    { "そらがあおい", "空が青い" },
    { "ともだちにあう", "友達に会う" },
    { "てをあらう", "手を洗う" },
    { "うみでおよぐ", "海で泳ぐ" },
    { "はながさいた", "花が咲いた" },
    { "でんわする", "電話する" },
    { "さかなをたべました", "魚を食べました" },
    { "へやがひろい", "部屋が広い" },
    { "ゆきがふる", "雪が降る" },
    { "がっこうへいく", "学校へ行く" },
    { "しごとがおわった", "仕事が終わった" },
    { "ひこうきにのる", "飛行機に乗る" },
    { "えいがをみる", "映画を見る" },
    { "せいひんをけんさする", "製品を検査する" },
    { "じかんがない", "時間がない" },
    { "こうじょうでせいぞうする", "工場で製造する" },
    { "しゅっかびをいんさつする", "出荷日を印刷する" },
    { "おかねがたりない", "お金が足りない" },
    { "あたらしいくるまです", "新しい車です" },
    { "うたをうたう", "歌を歌う" },
    { "みちがせまい", "道が狭い" },
};

// The third development lists: more of the same kind, for tuning on more than a few dozen sentences.
const Pair DevelopmentWords3[] = {
    // One kana.
    { "ざ", "座" }, { "が", "蛾" }, { "ご", "碁" }, { "び", "美" }, { "ろ", "炉" },
    // Two kana.
    { "あじ", "味" }, { "あせ", "汗" }, { "あわ", "泡" }, { "いき", "息" }, { "いた", "板" }, { "うそ", "嘘" },
    { "おか", "丘" }, { "おに", "鬼" }, { "かめ", "亀" }, { "から", "殻" }, { "きく", "菊" }, { "きし", "岸" },
    { "きぬ", "絹" }, { "くぎ", "釘" }, { "くせ", "癖" }, { "こな", "粉" }, { "すず", "鈴" }, { "すみ", "墨" },
    { "たか", "鷹" }, { "たる", "樽" }, { "つえ", "杖" }, { "つぼ", "壺" }, { "てつ", "鉄" }, { "どろ", "泥" },
    { "なぞ", "謎" }, { "なわ", "縄" }, { "ぬま", "沼" }, { "はか", "墓" }, { "はと", "鳩" }, { "はり", "針" },
    { "ふえ", "笛" }, { "ふち", "縁" }, { "まく", "幕" }, { "まゆ", "眉" }, { "みつ", "蜜" }, { "めし", "飯" },
    { "もち", "餅" }, { "もの", "物" }, { "やど", "宿" }, { "ゆみ", "弓" }, { "わく", "枠" },
    // Verbs.
    { "おりる", "降りる" }, { "うごく", "動く" }, { "とまる", "止まる" }, { "ならぶ", "並ぶ" }, { "えらぶ", "選ぶ" },
    { "はこぶ", "運ぶ" }, { "ひらく", "開く" }, { "つつむ", "包む" }, { "くばる", "配る" },
    { "かぞえる", "数える" }, { "しらべる", "調べる" }, { "ならう", "習う" }, { "こたえる", "答える" },
    { "たすける", "助ける" }, { "まもる", "守る" },
    // Adjectives.
    { "うすい", "薄い" }, { "こい", "濃い" }, { "ふかい", "深い" }, { "あさい", "浅い" },
    { "やわらかい", "柔らかい" }, { "きたない", "汚い" }, { "うつくしい", "美しい" }, { "すずしい", "涼しい" },
    { "くわしい", "詳しい" },
    // A printer operator's words.
    { "ばっち", "バッチ" }, { "しゅっこ", "出庫" }, { "にゅうこ", "入庫" }, { "こんぽう", "梱包" },
    { "せっていち", "設定値" }, { "きかく", "規格" }, { "ふりょう", "不良" }, { "ふりょうひん", "不良品" },
    { "ひんめい", "品名" }, { "じょうけん", "条件" }, { "ひょうじ", "表示" }, { "がめん", "画面" },
    { "ほぞん", "保存" }, { "さくじょ", "削除" }, { "へんこう", "変更" }, { "ついか", "追加" },
    { "ちゅうし", "中止" }, { "かいし", "開始" }, { "しりある", "シリアル" }, { "かうんたー", "カウンター" },
};

// The largest sentence list; the combined development rate weighs it by its count, so it moves
// that rate more than the shorter lists do.
const Pair DevelopmentSentences3[] = {
    { "わたしはにほんじんです", "私は日本人です" },
    { "これはぺんです", "これはペンです" },
    { "あれはなんですか", "あれは何ですか" },
    { "えきはどこですか", "駅はどこですか" },
    { "きょうはいいてんきです", "今日はいい天気です" },
    { "こーひーをのみます", "コーヒーを飲みます" },
    { "しんぶんをよみました", "新聞を読みました" },
    { "てれびをみています", "テレビを見ています" },
    { "おんがくをきく", "音楽を聞く" },
    { "がっこうにいきます", "学校に行きます" },
    { "いえにかえります", "家に帰ります" },
    { "ともだちがきた", "友達が来た" },
    { "でんしゃがおくれた", "電車が遅れた" },
    { "このほんはおもしろい", "この本は面白い" },
    { "そのくるまはたかい", "その車は高い" },
    { "ねこがねている", "猫が寝ている" },
    { "いぬがはしっている", "犬が走っている" },
    { "かれはせんせいです", "彼は先生です" },
    { "かのじょはがくせいです", "彼女は学生です" },
    { "わたしのなまえはたなかです", "私の名前は田中です" },
    { "いすにすわる", "椅子に座る" },
    { "ここにすわってください", "ここに座ってください" },
    { "しごとをやすんだ", "仕事を休んだ" },
    { "みずをください", "水をください" },
    { "おかねがない", "お金がない" },
    { "じかんがありません", "時間がありません" },
    { "にほんごをはなします", "日本語を話します" },
    { "てがみをおくりました", "手紙を送りました" },
    { "せいひんをほうそうする", "製品を包装する" },
    { "はこにいれる", "箱に入れる" },
    { "でーたをほぞんする", "データを保存する" },
    { "ぷりんたーがうごかない", "プリンターが動かない" },
    { "いんくがすくない", "インクが少ない" },
    { "せっていをへんこうする", "設定を変更する" },
    { "ひづけをいんじする", "日付を印字する" },
    { "せいぞうびをいれる", "製造日を入れる" },
    { "らべるをはる", "ラベルを貼る" },
    { "こうじょうではたらく", "工場で働く" },
    { "ねんがっぴをいんさつする", "年月日を印刷する" },
    { "あたまがおもい", "頭が重い" },
    { "ふくをかった", "服を買った" },
    { "くつをはく", "靴を履く" },
    { "あさはやくおきる", "朝早く起きる" },
    { "よるおそくねる", "夜遅く寝る" },
    { "まいあさしんぶんをよむ", "毎朝新聞を読む" },
    { "ちかくのみせでかう", "近くの店で買う" },
    { "みせはしまっていた", "店は閉まっていた" },
    { "そらがくもっている", "空が曇っている" },
    { "かわでさかなをつる", "川で魚を釣る" },
    { "やまがみえる", "山が見える" },
    { "うみはひろい", "海は広い" },
    { "ほんがよめない", "本が読めない" },
    { "くるまをうんてんする", "車を運転する" },
    { "てんきがわるい", "天気が悪い" },
    { "へやがくらい", "部屋が暗い" },
    { "みちがこんでいる", "道が混んでいる" },
    { "きっぷをかう", "切符を買う" },
    { "ばすをまつ", "バスを待つ" },
    { "しゅくだいをする", "宿題をする" },
    { "ごごからあめです", "午後から雨です" },
};

// Held-out lists: never tuned against; only their totals are looked at.
const Pair HeldOutWords[] = {
    // One kana.
    { "い", "胃" }, { "に", "荷" }, { "の", "野" }, { "わ", "輪" }, { "じ", "字" }, { "ず", "図" }, { "ば", "場" },
    { "ど", "度" }, { "ぶ", "部" }, { "さ", "差" }, { "む", "無" },
    // Two kana.
    { "あき", "秋" }, { "はる", "春" }, { "いけ", "池" }, { "いわ", "岩" }, { "うで", "腕" }, { "おと", "音" },
    { "おや", "親" }, { "くつ", "靴" }, { "くさ", "草" }, { "こし", "腰" }, { "さら", "皿" }, { "した", "下" },
    { "そと", "外" }, { "たな", "棚" }, { "つま", "妻" }, { "つめ", "爪" }, { "とし", "年" }, { "なべ", "鍋" },
    { "にわ", "庭" }, { "ぬの", "布" }, { "のど", "喉" }, { "はだ", "肌" }, { "ひざ", "膝" }, { "ふく", "服" },
    { "ふた", "蓋" }, { "まえ", "前" }, { "まめ", "豆" }, { "みぎ", "右" }, { "むね", "胸" }, { "ゆか", "床" },
    { "よこ", "横" }, { "あに", "兄" }, { "あね", "姉" }, { "うえ", "上" }, { "かど", "角" }, { "きず", "傷" },
    { "くま", "熊" }, { "さか", "坂" }, { "すな", "砂" }, { "にじ", "虹" }, { "ねつ", "熱" }, { "ひる", "昼" },
    { "むぎ", "麦" }, { "いろ", "色" }, { "かず", "数" }, { "たび", "旅" }, { "ちち", "父" }, { "はは", "母" },
    { "ひま", "暇" }, { "やね", "屋根" }, { "うら", "裏" }, { "きり", "霧" }, { "けさ", "今朝" }, { "もも", "桃" },
    { "さる", "猿" }, { "つゆ", "梅雨" },
    // Verbs.
    { "かえる", "帰る" }, { "でる", "出る" }, { "はいる", "入る" }, { "あける", "開ける" }, { "しめる", "閉める" },
    { "とる", "取る" }, { "うる", "売る" }, { "おくる", "送る" }, { "つかう", "使う" }, { "あう", "会う" },
    { "おす", "押す" }, { "ひく", "引く" }, { "たつ", "立つ" }, { "やすむ", "休む" }, { "おわる", "終わる" },
    { "はじめる", "始める" }, { "しる", "知る" }, { "いれる", "入れる" }, { "だす", "出す" },
    { "かんがえる", "考える" },
    // Adjectives.
    { "さむい", "寒い" }, { "つめたい", "冷たい" }, { "くろい", "黒い" }, { "まるい", "丸い" }, { "ほそい", "細い" },
    { "ふとい", "太い" }, { "いそがしい", "忙しい" }, { "むずかしい", "難しい" }, { "ちかい", "近い" },
    { "とおい", "遠い" }, { "おそい", "遅い" }, { "わかい", "若い" }, { "あかるい", "明るい" }, { "いたい", "痛い" },
    // Longer nouns.
    { "くすり", "薬" }, { "しゃしん", "写真" }, { "とけい", "時計" }, { "でんき", "電気" }, { "しょくじ", "食事" },
    { "そうじ", "掃除" }, { "ことば", "言葉" }, { "こども", "子供" }, { "なまえ", "名前" }, { "じしょ", "辞書" },
    { "ちず", "地図" }, { "どうぶつ", "動物" }, { "こうえん", "公園" }, { "まいにち", "毎日" }, { "にもつ", "荷物" },
    // A printer operator's words.
    { "にちじ", "日時" }, { "こすう", "個数" }, { "じゅうりょう", "重量" }, { "しゅっかさき", "出荷先" },
    { "のうき", "納期" }, { "はっそう", "発送" }, { "にゅうか", "入荷" }, { "じこく", "時刻" },
    { "げつまつ", "月末" }, { "かくにん", "確認" }, { "せってい", "設定" }, { "ていし", "停止" },
    { "いんじ", "印字" }, { "いんさつき", "印刷機" }, { "らべる", "ラベル" }, { "いんく", "インク" },
    { "しょうひんめい", "商品名" }, { "こうじょうちょう", "工場長" },
};

// Run on the same engine object as the development lists when --list all is given, after them.
const Pair HeldOutSentences[] = {
    { "はははきょうしです", "母は教師です" },
    { "これはわたしのほんです", "これは私の本です" },
    { "みずがつめたい", "水が冷たい" },
    { "まどをあける", "窓を開ける" },
    { "どあをしめる", "ドアを閉める" },
    { "くすりをのむ", "薬を飲む" },
    { "あめがふった", "雨が降った" },
    { "きのうはさむかった", "昨日は寒かった" },
    { "えきにつきました", "駅に着きました" },
    { "しゃしんをとる", "写真を撮る" },
    { "にもつをおくる", "荷物を送る" },
    { "せいひんをしゅっかする", "製品を出荷する" },
    { "らべるをいんさつする", "ラベルを印刷する" },
    { "すうりょうをにゅうりょくする", "数量を入力する" },
    { "きかいがとまった", "機械が止まった" },
    { "いまなんじですか", "今何時ですか" },
    { "ほんをかりる", "本を借りる" },
    { "こどもがないている", "子供が泣いている" },
    { "あにはぎんこうではたらいている", "兄は銀行で働いている" },
    { "てがみをかかない", "手紙を書かない" },
    { "このみせはやすい", "この店は安い" },
    { "へやはひろくない", "部屋は広くない" },
    { "でんきをけす", "電気を消す" },
    { "あしがいたい", "足が痛い" },
    { "みちをおしえてください", "道を教えてください" },
    { "つくえのうえにある", "机の上にある" },
    { "ともだちとはなした", "友達と話した" },
    { "ばすでかえる", "バスで帰る" },
    { "しけんにごうかくした", "試験に合格した" },
    { "ろっとばんごうをかくにんしてください", "ロット番号を確認してください" },
    { "きげんがきれている", "期限が切れている" },
};

// The reading as the romaji converter leaves it: one layer-1 segment per kana.
void typeReading(ComposingText &text, const QString &reading)
{
    // Iteration is by UTF-16 code unit, so each kana in these lists, all in the Basic Multilingual
    // Plane, becomes exactly one segment.
    for (const QChar kana : reading)
        text.insertSegmentThrough(0, 1, ComposingSegment(QString(kana)));
}

// The outcome for one word: where the expected text came and what the engine put first.
struct WordResult
{
    // Stays -1 when the engine offers nothing, or when the expected text never appears among the
    // candidates.
    int rank = -1; // 0-based, -1 = not offered
    QStringList first; // the first three candidates
    // The full number of candidates taken, because the loop below drains the engine's list to the
    // end.
    int count = 0;
};

// The candidate list of the whole reading, taken as the input method takes it.
WordResult rankOf(KanjiEngineJAJP &engine, const QString &reading, const QString &expected)
{
    ComposingText text;
    typeReading(text, reading);
    WordResult result;
    // A result below 1 means no candidates at all; the word then counts as not offered, with rank
    // -1 and count 0.
    if (engine.predictWords(&text, 0, -1) < 1)
        return result;
    // The loop ends when takeCandidate returns a null pointer. Only the first match sets rank, so
    // a later duplicate of the expected text cannot move it.
    while (const QSharedPointer<KanjiWord> word = engine.takeCandidate()) {
        // rank takes the count before it is incremented, so it is 0-based: an expected word that
        // comes third gets rank 2, which still counts within three.
        if (result.rank < 0 && word->candidate == expected)
            result.rank = result.count;
        if (result.first.size() < 3)
            result.first << word->candidate;
        ++result.count;
    }
    return result;
}

// The whole reading converted by Space: the first candidate of every clause, as layer 2 holds them.
QStringList convertedClauses(KanjiEngineJAJP &engine, const QString &reading)
{
    ComposingText text;
    typeReading(text, reading);
    // The cursor is placed before the clauses are converted. The clauses are then read back from
    // layer 2, one segment per clause, in order.
    text.placeCursor(1, 0);
    engine.convertClauses(&text);
    QStringList clauses;
    for (const ComposingSegment &segment : text.segmentList(2))
        clauses << segment.text;
    return clauses;
}

struct Totals
{
    // Running counts for one list. top3 includes every word counted in top1.
    int words = 0, top1 = 0, top3 = 0, sentences = 0, exact = 0;
};

// The array sizes are deduced from the lists. No list is empty, so the percentages below never
// divide by zero.
template<size_t W, size_t S>
Totals runLists(KanjiEngineJAJP &engine, const char *name, const Pair (&words)[W], const Pair (&sentences)[S],
    bool quiet)
{
    Totals totals;
    std::printf("== %s list ==\n", name);
    for (const Pair &pair : words) {
        const QString reading = QString::fromUtf8(pair.reading);
        const QString expected = QString::fromUtf8(pair.expected);
        const WordResult r = rankOf(engine, reading, expected);
        ++totals.words;
        if (r.rank == 0)
            ++totals.top1;
        if (r.rank >= 0 && r.rank < 3)
            ++totals.top3;
        // Misses are printed with a 1-based rank, followed by the first three candidates the
        // engine offered.
        if (r.rank != 0 && !quiet) {
            const QString at = r.rank < 0 ? QStringLiteral("not offered") : QStringLiteral("rank %1").arg(r.rank + 1);
            std::printf("  word miss: %s → %s: %s; first: %s\n", pair.reading, pair.expected, qPrintable(at),
                qPrintable(r.first.join(QStringLiteral(" "))));
        }
    }
    for (const Pair &pair : sentences) {
        const QString expected = QString::fromUtf8(pair.expected);
        const QStringList clauses = convertedClauses(engine, QString::fromUtf8(pair.reading));
        ++totals.sentences;
        // The clauses are joined without a separator, so their boundaries do not matter. A miss
        // shows them joined with "|" so the split can be seen.
        if (clauses.join(QString()) == expected)
            ++totals.exact;
        else if (!quiet)
            std::printf("  sentence miss: %s → %s: got %s\n", pair.reading, pair.expected,
                qPrintable(clauses.join(QStringLiteral("|"))));
    }
    std::printf("%s words: %d; first %d (%.1f %%), within three %d (%.1f %%)\n", name, totals.words, totals.top1,
        100.0 * totals.top1 / totals.words, totals.top3, 100.0 * totals.top3 / totals.words);
    std::printf("%s sentences: %d; exact %d (%.1f %%)\n", name, totals.sentences, totals.exact,
        100.0 * totals.exact / totals.sentences);
    return totals;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString imageFolder;
    QString list = QStringLiteral("all");
    bool quiet = false;
    bool misses = false;
    // An unknown argument, or --images or --list given as the last argument with no value after
    // it, prints the usage and exits with 2.
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--images") && i + 1 < args.size()) {
            imageFolder = args.at(++i);
        } else if (args.at(i) == QLatin1String("--list") && i + 1 < args.size()) {
            // The value is not checked. A string other than development, held-out or all runs no
            // list, and only the elapsed time is printed.
            list = args.at(++i);
        } else if (args.at(i) == QLatin1String("--quiet")) {
            quiet = true;
        } else if (args.at(i) == QLatin1String("--misses")) {
            misses = true;
        } else {
            std::fprintf(stderr, "usage: bench_japanesequality [--images DIR] [--list development|held-out|all] "
                                 "[--quiet] [--misses]\n");
            return 2;
        }
    }

    // Images from a folder: ja_dic_0.dat … ja_dic_6.dat and ja_rule.dat, as kjdcgen writes them.
    QByteArray data[KanjiImageCount];
    // Each image points into the bytes held by data[i], so those arrays must stay alive and
    // unchanged while the engine runs. They are declared before the engine, so they are destroyed
    // after it.
    KanjiImage images[KanjiImageCount];
    std::unique_ptr<KanjiEngineJAJP> engine;
    if (!imageFolder.isEmpty()) {
        for (int i = 0; i < KanjiImageCount; ++i) {
            // The index KanjiRuleImage takes ja_rule.dat. Every other index i takes
            // ja_dic_<i>.dat.
            const QString name
                = i == KanjiRuleImage ? QStringLiteral("ja_rule.dat") : QStringLiteral("ja_dic_%1.dat").arg(i);
            QFile file(QDir(imageFolder).filePath(name));
            // Any file that cannot be opened ends the run with 1 before an engine is made.
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
                return 1;
            }
            data[i] = file.readAll();
            images[i].data = reinterpret_cast<const quint8 *>(data[i].constData());
            images[i].size = quint32(data[i].size());
        }
        engine.reset(new KanjiEngineJAJP(images));
    } else {
        engine.reset(new KanjiEngineJAJP);
    }

    // The time covers only the scoring of the lists, not the reading of the images or the building
    // of the engine.
    QElapsedTimer timer;
    timer.start();
    if (list == QLatin1String("development") || list == QLatin1String("all")) {
        // The combined rates sum the counts of all three lists rather than averaging their rates.
        // For example, 90 of 100 words and 10 of 20 words give 100 of 120, which is 83.3 %, not 70
        // %.
        const Totals lists[] = {
            runLists(*engine, "development 1", DevelopmentWords1, DevelopmentSentences1, quiet),
            runLists(*engine, "development 2", DevelopmentWords2, DevelopmentSentences2, quiet),
            runLists(*engine, "development 3", DevelopmentWords3, DevelopmentSentences3, quiet),
        };
        Totals all;
        for (const Totals &t : lists) {
            all.words += t.words;
            all.top1 += t.top1;
            all.top3 += t.top3;
            all.sentences += t.sentences;
            all.exact += t.exact;
        }
        std::printf("== development lists together: words %d, first %.1f %%, within three %.1f %%; sentences %d, "
                    "exact %.1f %%\n",
            all.words, 100.0 * all.top1 / all.words, 100.0 * all.top3 / all.words, all.sentences,
            100.0 * all.exact / all.sentences);
    }
    if (list == QLatin1String("held-out") || list == QLatin1String("all"))
        runLists(*engine, "held-out", HeldOutWords, HeldOutSentences, quiet || !misses);
    std::printf("(%lld ms)\n", timer.elapsed());
    return 0;
}
