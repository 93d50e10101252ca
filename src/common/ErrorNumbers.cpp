/*
 * Maps error numbers to fixed Japanese descriptions, and maps system errno values onto the same
 * numbers, so that file failures reach the user and the log in one scheme.
 */
#include "common/ErrorNumbers.h"

#include <QHash>

#include <cerrno>

QString errDescription(int number)
{
    static const QHash<int, QString> descriptions = {
        { 3, QStringLiteral("GoSub のない Return です。") },
        { 5, QStringLiteral("プロシージャの呼び出し、または引数が不正です。") },
        { 6, QStringLiteral("オーバーフローしました。") },
        { 7, QStringLiteral("メモリが不足しています。") },
        { 9, QStringLiteral("インデックスが有効範囲にありません。") },
        { 11, QStringLiteral("0 で除算しました。") },
        { 13, QStringLiteral("型が一致しません。") },
        { 18, QStringLiteral("ユーザーによる割り込みが発生しました。") },
        { 28, QStringLiteral("スタック領域が不足しています。") },
        { 48, QStringLiteral("DLL の読み込み時にエラーが発生しました。") },
        { 52, QStringLiteral("ファイル名または番号が不正です。") },
        { 53, QStringLiteral("ファイルが見つかりません。") },
        { 54, QStringLiteral("ファイル モードが不正です。") },
        { 55, QStringLiteral("ファイルは既に開かれています。") },
        { 57, QStringLiteral("デバイス I/O エラーです。") },
        { 58, QStringLiteral("既に同名のファイルが存在しています。") },
        { 61, QStringLiteral("ディスクの空き容量が不足しています。") },
        { 62, QStringLiteral("ファイルにこれ以上データがありません。") },
        { 67, QStringLiteral("ファイルが多すぎます。") },
        { 68, QStringLiteral("デバイスが準備されていません。") },
        { 70, QStringLiteral("書き込みできません。") },
        { 71, QStringLiteral("ディスクが準備されていません。") },
        { 75, QStringLiteral("パス名が無効です。") },
        { 76, QStringLiteral("パスが見つかりません。") },
        { 88, QStringLiteral("外部プログラムが失敗しました。") },
        { 91, QStringLiteral("オブジェクト変数または With ブロック変数が設定されていません。") },
    };
    // A number missing from the table, such as 1 or 100, gets the general fallback description
    // rather than an empty text.
    return descriptions.value(number, QStringLiteral("アプリケーション定義またはオブジェクト定義のエラーです。"));
}

int errFromErrno(int errnoValue)
{
    switch (errnoValue) {
    case 0:
        // 0 stays 0 so a caller can tell that no system error was recorded.
        return 0;
    case ENOENT:
        return Err::FileNotFound;
    case ENOTDIR:
        return Err::PathNotFound;
    case EACCES:
    case EPERM:
    // Busy, temporarily unavailable and executable-in-use errors count as the locked-file number
    // 70, alongside refused access; Log_Line_Add waits these out.
    case EBUSY:
    case ETXTBSY:
    case EAGAIN:
        return Err::PermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        // A quota or file-size limit is reported as a full disk.
        return Err::DiskFull;
    case EEXIST:
        return Err::FileExists;
    case EMFILE:
    case ENFILE:
        return Err::TooManyFiles;
    case ENAMETOOLONG:
        return Err::BadFileName;
    case EINVAL:
        return Err::InvalidCall;
    case EIO:
        return Err::DeviceIo;
    case ENOMEM:
        return Err::OutOfMemory;
    case ENXIO:
    case ENODEV:
        return Err::DeviceUnavailable;
    // Any other errno, e.g. ELOOP, falls back to 75.
    default:
        return Err::PathFileAccess;
    }
}
