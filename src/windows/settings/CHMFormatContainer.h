#pragma once

// The CHM Format page: the viewer window's position and size, its navigation pane's width and
// its toolbar buttons. The numbers and buttons chosen also become the defaults of later books.

#include "windows/settings/SettingsContainerInterface.h"

#include <QWidget>

#include <array>

class NumsOnlyEditField;
class QCheckBox;

class CHMFormatContainer final : public QWidget, public SettingsContainerInterface {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CHMFormatContainer)
public:
    CHMFormatContainer(SettingsPageHost& host, QWidget* parent = nullptr);

    void init(BookSettings* book) override;

    // The number fields: navigation pane, left, top, width, height.
    enum Field { NavPane, Left, Top, Width, Height };
    NumsOnlyEditField* NumberField(Field field) const { return pFields.at(size_t(field)); }
    // The button boxes: print, options, refresh, forward, back, show/hide.
    QCheckBox* ButtonBox(int index) const { return pButtons.at(size_t(index)); }

    // The window values a book takes when it has none: the preferences, with the bounds of the
    // widths and the height.
    struct Defaults {
        qint32 navPane = 150;
        qint32 left = 0;
        qint32 top = 0;
        qint32 width = 400;
        qint32 height = 400;
    };
    static Defaults DefaultWindow();

private:
    SettingsPageHost& pHost;
    bool inited = false;
    std::array<NumsOnlyEditField*, 5> pFields {};
    std::array<QCheckBox*, 6> pButtons {};
};
