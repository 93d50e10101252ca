#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct Services;

// The program update of the information window's "exe 更新": a release on
// download server 0 is the new executable, <server>exe/update/<base name>,
// its manifest (ReleaseManifest.h), the same address and ".manifest", and
// the manifest's detached signature, ".manifest.sig". It is installed only
// when the signature verifies with the release key, the manifest names a
// version strictly newer than the running one, and the executable is the
// one the manifest describes; then, after the running program has ended, a
// generated shell script puts it in place and keeps the replaced executable
// in save/ for going back.

// The program being updated.
struct UpdateTarget {
    QString executable; // the running executable's full path
    QStringList arguments; // its arguments, to start it again with
    qint64 processId = 0; // the script waits for this process to end
    QByteArray publicKeyPem; // the key releases are signed with
    QString version; // the running program's version (App_Version)
};

// Where an update of `executable` from `server` goes.
struct UpdatePaths {
    QString address; // "" without a server
    QString manifestAddress;
    QString manifestSignatureAddress;
    QString updateFolder; // <executable's folder>/update/
    QString saveFolder; // <executable's folder>/save/
    QString downloaded; // update folder + base name
    QString manifest; // downloaded + ".manifest"
    QString manifestSignature; // downloaded + ".manifest.sig"
    QString script; // update folder + base name + "_update.sh"
};
UpdatePaths updatePaths(const QString& executable, const QString& server);

// A release of this many bytes or fewer is no program; one larger than the
// largest is not downloaded.
inline constexpr qint64 kSmallestRelease = 9999;
inline constexpr qint64 kLargestRelease = qint64(256) << 20;

// Whether the executable can be replaced by this program: its folder and the
// file itself are writable. An executable the package system installed is
// updated through the package tool instead.
bool programUpdatePossible(const QString& executable);
// What the window says when the update cannot start.
inline const QString kUpdateThroughPackages = QStringLiteral(
    "このプログラムはシステムのパッケージとして入っています。更新はシステムのパッケージ管理ツールで行ってください");

// The replacement script: wait for the process to end, go to the
// executable's folder, copy the new file beside the old one and rename it
// into place, then start the program again with its arguments.
QString updateScriptText(const UpdatePaths& paths, const UpdateTarget& target);

// The button's action, asking the user at each step as the window does.
// Answers true when the replacement script has started: the program is to
// end now. Every refusal leaves the running executable untouched.
bool programUpdate(const Services& services, const UpdateTarget& target);
