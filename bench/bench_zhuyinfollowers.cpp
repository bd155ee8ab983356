// How well the built-in follower data offers the second character of common two-character words: for each word the
// followers of its first character are looked up in ":/dict/dict_phrases.dat" as the Zhuyin method does, and the
// rank of its second character is counted. Prints the top-1, top-3 and top-5 rates of two lists, and every word
// whose second character is not among the first five, with the five that came first. The held-out list checks that
// the data was not fitted to the first one.
//   bench_zhuyinfollowers [phrase dictionary file]   (default: the compiled-in one)
#include "engineresources.h"
#include "phrasedictionary.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

// Everyday words and the words of a printing line.
const QStringList Words = { "你好", "台灣", "謝謝", "說話", "日期", "生產", "批號", "工廠", "產品", "列印", "數量",
    "時間", "今天", "明天", "我們", "他們", "什麼", "沒有", "可以", "知道", "電話", "電腦", "問題", "工作", "朋友",
    "學生", "老師", "中國", "公司", "機器", "設定", "檔案", "開始", "停止", "溫度", "速度", "品質", "包裝", "條碼",
    "客戶" };

// Never used to judge a change of the data: only reported.
const QStringList HeldOut = { "早安", "再見", "喜歡", "現在", "已經", "因為", "所以", "但是", "如果", "需要", "東西",
    "地方", "事情", "孩子", "先生", "小姐", "吃飯", "睡覺", "天氣", "下午", "晚上", "手機", "網路", "系統", "資料",
    "文字", "圖片", "打開", "關閉", "儲存", "錯誤", "成功", "失敗", "序號", "型號", "規格", "重量", "價格", "訂單",
    "有效" };

void rate(const PhraseDictionary &phrases, const char *title, const QStringList &words)
{
    int top[6] = {};
    QStringList misses;
    for (const QString &word : words) {
        const QStringList followers = phrases.lookupWords(word.left(1));
        const int rank = int(followers.indexOf(word.mid(1, 1))) + 1; // 0: not offered
        for (int n : { 1, 3, 5 })
            top[n] += rank > 0 && rank <= n ? 1 : 0;
        if (rank == 0 || rank > 5)
            misses << QStringLiteral("  %1: %2, first %3")
                          .arg(word, rank == 0 ? QStringLiteral("not offered") : QStringLiteral("rank %1").arg(rank),
                              followers.mid(0, 5).join(QString()));
    }
    const double count = words.size();
    std::printf("%s (%d words): top-1 %.0f%%, top-3 %.0f%%, top-5 %.0f%%\n", title, int(words.size()),
        100.0 * top[1] / count, 100.0 * top[3] / count, 100.0 * top[5] / count);
    for (const QString &miss : qAsConst(misses))
        std::printf("%s\n", qPrintable(miss));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    initInputEngineResources();
    const QString file = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(":/dict/dict_phrases.dat");
    PhraseDictionary phrases;
    if (!phrases.readFromFile(file, false)) {
        std::fprintf(stderr, "bench_zhuyinfollowers: cannot read %s\n", qPrintable(file));
        return 1;
    }
    rate(phrases, "followers", Words);
    rate(phrases, "held-out", HeldOut);
    return 0;
}
