// A prompter for tests: it answers from queues filled beforehand and logs
// every prompt as a line of text, so a test can check what the user was asked.
#pragma once

#include "platform/owl/prompter.h"

#include <QStringList>

#include <deque>

namespace orvex::owl {

class ScriptedPrompter : public Prompter {
public:
    std::deque<Answer> answers;                    // questions; Cancel when empty
    std::deque<std::optional<QString>> fileNames;  // open and save dialogs; Cancel when empty
    std::deque<std::optional<QFont>> fonts;
    std::deque<std::optional<QColor>> colours;
    std::deque<std::optional<SearchRecord>> searches;  // search and replace dialogs
    /// One line per prompt: "message|caption|text", "question|caption|text",
    /// "open|start", "save|start", "font|family", "colour|#rrggbb", "search|text", "replace|text".
    QStringList log;

    void message(QWidget*, const QString& caption, const QString& text) override
    {
        log << "message|" + caption + "|" + text;
    }
    Answer question(QWidget*, const QString& caption, const QString& text) override
    {
        log << "question|" + caption + "|" + text;
        return take(answers, Answer::Cancel);
    }
    std::optional<QString> openFileName(QWidget*, const QString& start) override
    {
        log << "open|" + start;
        return take(fileNames, std::optional<QString>{});
    }
    std::optional<QString> saveFileName(QWidget*, const QString& start) override
    {
        log << "save|" + start;
        return take(fileNames, std::optional<QString>{});
    }
    std::optional<QFont> font(QWidget*, const QFont& start) override
    {
        log << "font|" + start.family();
        return take(fonts, std::optional<QFont>{});
    }
    std::optional<QColor> colour(QWidget*, const QColor& start) override
    {
        log << "colour|" + start.name();
        return take(colours, std::optional<QColor>{});
    }
    bool search(QWidget*, SearchRecord& record) override { return answerSearch("search|", record); }
    bool replace(QWidget*, SearchRecord& record) override { return answerSearch("replace|", record); }

private:
    // Pops after the copy is made, through a guard: the plain move-then-pop
    // form draws a false uninitialised-value warning from GCC for optional texts.
    template <typename T> static T take(std::deque<T>& queue, T empty)
    {
        if (queue.empty()) return empty;
        struct PopFront {
            std::deque<T>& queue;
            ~PopFront() { queue.pop_front(); }
        } pop{queue};
        return queue.front();
    }
    bool answerSearch(const QString& kind, SearchRecord& record)
    {
        log << kind + record.findText;
        const auto answer = take(searches, std::optional<SearchRecord>{});
        if (!answer) return false;
        record = *answer;
        return true;
    }
};

}  // namespace orvex::owl
