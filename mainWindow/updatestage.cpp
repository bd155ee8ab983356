#include "updatestage.h"

#include "replacefile.h"
#include "shelltrace.h"
#include "tararchive.h"
#include "updatecrypto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

struct UpdateStage::Entry
{
    QByteArray sha256;
    QFileDevice::Permissions permissions; // for a new target
    std::unique_ptr<QSaveFile> replacement;
    QString copy;
};

namespace {

// Reads in (the file at path) into out whole, hashing it on the way.
UpdateStage::Outcome copyChecked(QFile &in, const QString &path, QFileDevice &out, const QByteArray &sha256)
{
    UpdateCrypto::CopyFault fault = UpdateCrypto::CopyFault::None;
    const QByteArray actual = UpdateCrypto::sha256Copy(in, &out, &fault);
    if (fault == UpdateCrypto::CopyFault::Write)
        return UpdateStage::WriteFailed;
    if (actual.isEmpty() || actual != sha256) {
        qCDebug(lcShell) << "update refused:" << path << "does not match its hash";
        return UpdateStage::CheckFailed;
    }
    return UpdateStage::Staged;
}

// The permissions of a new target: the source's, but never writable for others than its owner, whatever the
// disk's mount gives its files.
QFileDevice::Permissions newTargetPermissions(const QFile &source)
{
    return source.permissions() & ~(QFileDevice::WriteGroup | QFileDevice::WriteOther);
}

// A temporary file beside target that commit() renames over it; null when it cannot be made. The caller names the
// place itself (copyDestination): a link there is refused, since the save file would write where it leads.
std::unique_ptr<QSaveFile> openReplacement(const QString &target, QFileDevice::Permissions newPermissions)
{
    if (QFileInfo(target).isSymLink()) {
        qCDebug(lcShell) << "update: a link stands at" << target;
        return nullptr;
    }
    const bool existed = QFileInfo::exists(target);
    auto out = std::make_unique<QSaveFile>(target);
    if (!out->open(QIODevice::WriteOnly | QIODevice::Unbuffered)
        || (!existed && !out->setPermissions(newPermissions))) {
        qCDebug(lcShell) << "update: cannot write beside" << target << out->errorString();
        return nullptr;
    }
    return out;
}

} // namespace

UpdateStage::UpdateStage(const QString &sourceFolder, const QString &privateParent)
    : m_sourceFolder(sourceFolder)
    , m_privateParent(privateParent)
{
}

UpdateStage::~UpdateStage() = default;

UpdateStage::Outcome UpdateStage::stageReplacement(const QString &name, const QByteArray &sha256, const QString &target)
{
    const QString source = QDir(m_sourceFolder).filePath(name);
    QFile in;
    if (!UpdateCrypto::openPlainFile(in, source))
        return CheckFailed;
    const QFileDevice::Permissions permissions = newTargetPermissions(in);
    std::unique_ptr<QSaveFile> out = openReplacement(target, permissions);
    if (!out)
        return WriteFailed;
    const Outcome outcome = copyChecked(in, source, *out, sha256);
    if (outcome != Staged)
        return outcome; // the save file drops its temporary file
    Entry &entry = m_entries[name];
    entry.sha256 = sha256;
    entry.permissions = permissions;
    entry.replacement = std::move(out);
    return Staged;
}

UpdateStage::Outcome UpdateStage::stagePrivateCopy(const QString &name, const QByteArray &sha256, bool archive)
{
    const QString source = QDir(m_sourceFolder).filePath(name);
    QFile in;
    if (!UpdateCrypto::openPlainFile(in, source))
        return CheckFailed;
    if (!makePrivateFolder())
        return WriteFailed;
    const QString path = m_privateFolder->filePath(name);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return WriteFailed;
    const Outcome outcome = copyChecked(in, source, out, sha256);
    out.close();
    if (outcome != Staged)
        return outcome;
    if (out.error() != QFileDevice::NoError)
        return WriteFailed;
    QString problem;
    // Judged alone here, before the first target changes; the update judges the archives of a set against their
    // folders too before then, and the unpack once more.
    if (archive && !TarArchive::check(path, QString(), &problem)) {
        qCDebug(lcShell) << "update refused:" << name << problem;
        return CheckFailed;
    }
    Entry &entry = m_entries[name];
    entry.sha256 = sha256;
    entry.permissions = newTargetPermissions(in);
    entry.copy = path;
    return Staged;
}

bool UpdateStage::commit(const QString &name)
{
    const auto it = m_entries.find(name);
    if (it == m_entries.end() || !it->second.replacement)
        return false;
    const std::unique_ptr<QSaveFile> out = std::move(it->second.replacement);
    return out->commit();
}

bool UpdateStage::install(const QString &name, const QString &target)
{
    const auto it = m_entries.find(name);
    if (it == m_entries.end() || it->second.copy.isEmpty())
        return false;
    QFile in(it->second.copy);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    const std::unique_ptr<QSaveFile> out = openReplacement(target, it->second.permissions);
    return out && copyChecked(in, it->second.copy, *out, it->second.sha256) == Staged && out->commit();
}

bool UpdateStage::moveCopy(const QString &name, const QString &target)
{
    const auto it = m_entries.find(name);
    if (it == m_entries.end() || it->second.copy.isEmpty())
        return false;
    const QString copy = it->second.copy;
    const QFileInfo existing(target);
    if (!QFile::setPermissions(copy, existing.isFile() ? existing.permissions() : it->second.permissions)
        || !renameOver(copy, target))
        return false;
    it->second.copy.clear();
    return true;
}

QString UpdateStage::privateCopy(const QString &name) const
{
    const auto it = m_entries.find(name);
    return it == m_entries.end() ? QString() : it->second.copy;
}

bool UpdateStage::makePrivateFolder()
{
    if (m_privateFolder)
        return true;
    // Made only for the program's user (mode 0700), under a name nobody can foresee.
    auto folder = std::make_unique<QTemporaryDir>(QDir(m_privateParent).filePath(QStringLiteral(".update-XXXXXX")));
    if (!folder->isValid()) {
        qCDebug(lcShell) << "update: no private folder in" << m_privateParent << folder->errorString();
        return false;
    }
    m_privateFolder = std::move(folder);
    return true;
}
