// The object types: simple wireframe objects read from ".3d2" files and
// complex objects of up to 15 simple children read from ".3ds" files.
#pragma once

#include "canvas.h"
#include "ctm3d.h"
#include "hdr3d.h"
#include "platform/dos/io_result.h"
#include "real6_stream.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvex {

/// Limits of the object files and of the complex object's child table.
inline constexpr int kMaxPoints = 255;
inline constexpr int kMaxLines = 255;
inline constexpr int kMaxChildren = 15;

/// A line between two points, numbered from 1.
struct line3d {
    std::int16_t from = 0;
    std::int16_t to = 0;

    friend bool operator==(const line3d&, const line3d&) = default;
};

/// The common base of the object types. The virtual operations are declared
/// in the toolkit's fixed slot order (done is the destructor).
class baseObject {
public:
    baseObject(const baseObject&) = delete;
    baseObject& operator=(const baseObject&) = delete;

    /* 0 */ virtual ~baseObject() = default;
    /// Paints in the object's colour (DOS) or the black pen (Windows).
    /* 1 */ virtual void show(Canvas& canvas);
    /// Paints in the background ink, erasing an unchanged object.
    /* 2 */ virtual void hide(Canvas& canvas);
    /// Draws every line in the canvas's current ink, projecting onto the
    /// canvas's viewport first if the points are stale or were projected
    /// onto another viewport.
    /* 3 */ virtual void paint(Canvas& canvas) = 0;
    /// Projects onto the process-wide viewport.
    /* 4 */ virtual void project() = 0;
    /* 5 */ virtual void move(axis3d axis, double distance);
    /* 6 */ virtual void moveXYZ(std::int16_t dx, std::int16_t dy, std::int16_t dz);
    /// Stretches about position.
    /* 7 */ virtual void scale(axis3d axis, double factor);
    /* 8 */ virtual void scaleXYZ(double fx, double fy, double fz);
    /// Turns about the line through position parallel to the axis.
    /* 9 */ virtual void rotate(axis3d axis, double angleDegrees);
    /// Moves by whole units so that position lands on the target to the nearest unit.
    /* 10 */ virtual void goto3DPos(double x, double y, double z);
    /* 11 */ virtual void freeze();
    /* 12 */ virtual void findCenter() = 0;
    /* 13 */ virtual void resetCTM();
    /// Reads the object file named fileName; 0 or the I/O result code. On any
    /// failure the object keeps no geometry from the file.
    /* 14 */ virtual dos::IoResult load();
    /// Writes the object file named fileName; 0 or the I/O result code. A value
    /// without six-byte form fails before the file is touched.
    /* 15 */ virtual dos::IoResult store();
    /* 16 */ virtual void writeData(Real6Writer& writer) = 0;
    /// Reads the body at the reader's position. On failure the reader holds
    /// the code and the object is left without geometry.
    /* 17 */ virtual void readData(Real6Reader& reader) = 0;
    /// Projects onto a viewport and remembers under key whose points these are.
    virtual void projectOnto(const Viewport& viewport, const ViewportKey& key) = 0;

    const matrix3d& ctm() const { return m_ctm; }
    const std::string& fileName() const { return m_fileName; }
    std::int16_t color() const { return m_color; }
    const point3d& position() const { return m_position; }
    bool projected() const { return m_projected; }
    /// True when the cached screen points are current and belong to key's viewport.
    bool projectedFor(const ViewportKey& key) const { return m_projected && m_projectedFor == key; }

protected:
    /// The constructor every derived open runs: name cut to 255 characters,
    /// identity transformation, position at the origin.
    baseObject(const std::string& name, std::int16_t color);

    matrix3d m_ctm;
    std::string m_fileName;
    std::int16_t m_color;
    point3d m_position;
    bool m_projected = false;
    ViewportKey m_projectedFor;

    friend class complexObj;
};

/// A wireframe of numbered points and the lines between them.
class obj3d : public baseObject {
public:
    /// The toolkit's open: an empty object until load. position is accepted
    /// for the published signature; the reference point comes from load.
    obj3d(const std::string& name, const point3d& position, std::int16_t color);

    void paint(Canvas& canvas) override;
    void project() override;
    void projectOnto(const Viewport& viewport, const ViewportKey& key) override;
    /// Bakes the transformation into the model points.
    void freeze() override;
    void findCenter() override;
    void writeData(Real6Writer& writer) override;
    void readData(Real6Reader& reader) override;

    std::int16_t pointCount() const { return static_cast<std::int16_t>(m_points.size()); }
    std::int16_t lineCount() const { return static_cast<std::int16_t>(m_lines.size()); }
    const std::vector<point3d>& points() const { return m_points; }
    const std::vector<line3d>& lines() const { return m_lines; }
    /// The last projected pixel of each point, valid while projected() holds.
    const std::vector<screenPoint>& screenPoints() const { return m_screenPoints; }

private:
    std::vector<point3d> m_points;
    std::vector<line3d> m_lines;
    std::vector<screenPoint> m_screenPoints;

    friend class complexObj;
};

/// Up to 15 simple children that move as one body, each also movable alone.
class complexObj : public baseObject {
public:
    /// The toolkit's open: no children until load.
    complexObj(const std::string& name, std::int16_t color);

    void paint(Canvas& canvas) override;
    void project() override;
    void projectOnto(const Viewport& viewport, const ViewportKey& key) override;
    void move(axis3d axis, double distance) override;
    void scale(axis3d axis, double factor) override;
    void rotate(axis3d axis, double angleDegrees) override;
    void findCenter() override;
    void writeData(Real6Writer& writer) override;
    void readData(Real6Reader& reader) override;

    /// Child operations on child 1..childCount; any other number does nothing
    /// and gives false.
    bool moveChild(int child, axis3d axis, double distance);
    bool rotateChild(int child, axis3d axis, double angleDegrees);
    bool scaleChild(int child, axis3d axis, double factor);

    std::int16_t childCount() const { return static_cast<std::int16_t>(m_children.size()); }
    /// Child 1..childCount.
    const obj3d& child(int child) const { return *m_children.at(child - 1); }
    const matrix3d& childCTM(int child) const { return m_childCTM.at(child - 1); }

private:
    template <typename Operation> bool changeChild(int child, Operation operation);

    std::vector<std::unique_ptr<obj3d>> m_children;
    std::array<matrix3d, kMaxChildren> m_childCTM{};
};

using baseObjectPtr = baseObject*;
using obj3dPtr = obj3d*;
using complexObjPtr = complexObj*;

}  // namespace orvex
