#ifndef PLANNEDTREE_H
#define PLANNEDTREE_H

#include <QByteArray>
#include <QString>

#include <map>
#include <vector>

// The file tree as changes that are planned but not made yet will leave it: what the disk holds, looked up once per
// name and never through a link, overlaid with the changes entered so far (files put, folders made, entries removed or
// renamed, and what archives unpack, which TarArchive enters). Each name part is kept once, and each name met is a
// small node, so that millions of names take little memory.
class PlannedTree
{
public:
    enum class Kind : quint8 { None, Folder, File, Link, Other };
    using Node = quint32;
    static constexpr Node Root = 0; // "/"
    static constexpr Node NoNode = ~Node(0);

    // What stands where no change was entered: the disk, or nothing at all (an empty root folder).
    enum Source { Disk, Nothing };
    explicit PlannedTree(Source source = Disk);

    // The node of the name part in folder (a node of kind Folder), made on first use as the disk shows it when the
    // folder's disk content still counts, else as nothing. NoNode, with the reason, when the disk cannot be read.
    Node child(Node folder, const char *part, int length, QString *problem);
    // The node of the name part in folder when it was met before, else NoNode.
    Node find(Node folder, const char *part, int length) const;
    // The node of an absolute path without links, every part of it a folder; NoNode, with the reason, otherwise.
    Node folder(const QByteArray &path, QString *problem);

    Kind kind(Node node) const { return m_nodes[node].kind; }
    // Enters what a change puts at node: a folder over a folder keeps the disk content below it, anything else hides
    // it.
    void setKind(Node node, Kind kind);
    Node parent(Node node) const { return m_nodes[node].parent; }
    // Where the node's disk content is looked up (where a rename took it from); empty for the root.
    QByteArray diskPath(Node node) const;
    size_t size() const { return m_nodes.size(); }

    // The changes of an update step, by absolute path, never through a link at path. Each is false, with the reason,
    // when the step would fail: the folder of path is no folder on disk or in the plan, or the change clashes with
    // what stands there; a refused change enters nothing.
    bool kindAt(const QString &path, Kind *kind, QString *problem);
    // A file written or renamed over path: over nothing, a file or a link (the link itself is replaced).
    bool putFile(const QString &path, QString *problem);
    // A folder made at path unless a folder stands there.
    bool makeFolder(const QString &path, QString *problem);
    // Whatever stands at path goes, a folder with everything below it.
    bool remove(const QString &path, QString *problem);
    // What stands at from moves to to: a folder onto nothing, anything else onto nothing, a file or a link.
    bool rename(const QString &from, const QString &to, QString *problem);

private:
    struct Entry
    {
        quint32 parent;
        quint32 part;
        Kind kind;
        bool diskBelow; // names below not met yet are looked up on disk
    };

    quint32 intern(const char *part, int length);
    quint32 findPart(const char *part, int length) const;
    bool samePart(quint32 part, const char *bytes, int length) const;
    // The slot of the child table holding (folder, part), or the free slot where it belongs.
    quint32 &childSlot(Node folder, quint32 part);
    quint32 childSlotIndex(Node folder, quint32 part) const;
    void growChildren();
    Node newNode(Node folder, quint32 part, Kind kind, bool diskBelow);
    // The folder node and the last part of an absolute path whose folder stands on disk and in the plan; false, with
    // the reason, when it does not.
    bool locate(const QString &path, Node *folder, QByteArray *name, QString *problem);
    // The node of an absolute path whose folder stands on disk and in the plan; NoNode, with the reason, when it does
    // not or cannot be read.
    Node nodeAt(const QString &path, QString *problem);
    // A new empty node in place of whatever the name held; the old one stays unreachable.
    Node replaceWithNothing(Node folder, const QByteArray &name);

    std::vector<Entry> m_nodes;
    std::vector<quint32> m_children; // open addressing: node + 1, 0 free
    size_t m_childCount = 0;
    QByteArray m_parts; // every name part once, one after another
    std::vector<quint32> m_partEnds;
    std::vector<quint32> m_partSlots; // open addressing: part + 1, 0 free
    std::map<Node, QByteArray> m_origins; // renamed nodes: their disk path
    mutable Node m_pathNode = NoNode; // the last node diskPath() was asked for
    mutable QByteArray m_path;
};

#endif // PLANNEDTREE_H
