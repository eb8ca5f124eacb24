#pragma once
// The pictures of the viewer's toolbar buttons (24 x 24), drawn with lines
// and boxes, by button key.
#include <QIcon>
#include <QString>

namespace viewer {

class ToolbarPictures {
public:
    static QIcon picture(const QString& key);
};

} // namespace viewer
