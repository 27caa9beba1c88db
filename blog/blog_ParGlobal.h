#pragma once

#include "dParGlobal.h"

class QCheckBox;
class QLineEdit;
class TDirectoryEdit;
class TFilenameEdit;
class TjqnEdit;
class Tvzk_Groupbox;
class TvzkKeyComboBox;

// "Optionen" of the blog: the template set and its main file, the local site folder and its
// address (per computer), the news window of the home page, the site texts and the picture
// link mask.
class Tam_ParGlobal_Blog : public Td_ParGlobal {
    Q_OBJECT

public:
    explicit Tam_ParGlobal_Blog(QWidget *parent = nullptr);

    QWidget *ts_Blog, *ts_Pirol, *ts_Dokument, *ts_Bilder, *ts_Backup;
    TvzkKeyComboBox *ED_BLOG_TEMPLATE_ID, *ED_BLOG_TEMPLATE_DATEI;
    Tvzk_Groupbox *ED_BLOG_LOKAL, *ED_PIROL_LOKAL;
    TDirectoryEdit *CLIENT_BLOG_LOKAL_ZIEL, *ED_PIROL_LOKAL_ZIEL;
    QLineEdit *CLIENT_BLOG_LOKAL_URL;
    QCheckBox *CLIENT_BLOG_INTERNEANZEIGE, *ED_DATENSICHERUNG_TIMESTAMP;
    TFilenameEdit *ED_BLOG_TEMPLATEEDITOR;
    TjqnEdit *ED_BLOG_MONNEWSVON, *ED_BLOG_MONNEWSBIS, *ED_BLOG_ANZNEWSHOME;
    QLineEdit *ED_PIROL_TOPBARMESSAGE, *ED_PIROL_TOPNAVITEMS;
    QLineEdit *ED_BLOG_TITEL, *ED_BLOG_SLOGAN, *ED_BLOG_DESCRIPTION, *ED_BLOG_KEYWORDS;
    QLineEdit *ED_BLOG_BILDLINKMASKE;

    // The template sets and all template files into the combos before the values are loaded.
    void DoBeforeLoad() override;
    // Another set offers only its own files as main template.
    void ED_BLOG_TEMPLATE_IDChange();
};

// The options run modally and freed; true when stored.
bool ParGlobalBlogAusfuehren();
