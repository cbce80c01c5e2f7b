/*
 * Turns directive text into `DirectiveStep`s in one left-to-right pass. Plain characters gather in
 * `run_`, which is flushed as a Text step before every directive or break, so the steps keep text
 * order. A "/" counts as a directive only when what follows is well formed; otherwise it stays as
 * an ordinary character and parsing goes on after it.
 */
#include "gridcontrol/popups/directive_text.h"

namespace gridcontrol {

namespace {

class Parser {
  public:
    explicit Parser(const QString& text) : s_(text) {}

    std::vector<DirectiveStep> Run() {
        while (i_ < s_.size()) {
            const QChar c = s_[i_];
            // A "\r" breaks the line only when text precedes it on that line; at a line start it
            // is dropped.
            if (c == u'\n' || (c == u'\r' && !atLineStart_)) {
                Break();
                ++i_;
            } else if (c == u'\r') {
                ++i_;
            } else if (c == u'/' && Directive()) {
            } else {
                run_ += c;
                atLineStart_ = false;
                ++i_;
            }
        }
        // Emits any text after the last directive.
        Flush();
        return std::move(steps_);
    }

  private:
    // Reads a directive at i_; false (nothing consumed) when the "/" is an ordinary character.
    bool Directive() {
        // A "/" as the last character stays as text.
        if (i_ + 1 >= s_.size()) return false;
        const QChar d = s_[i_ + 1];
        const qsizetype after = i_ + 2;
        switch (d.unicode()) {
            case u'#':
                Break();
                i_ = after;
                return true;
            case u'{':
                return Literal(after);
            case u'b':
                return Switch(DirectiveStep::Bold, after);
            case u'u':
                return Switch(DirectiveStep::Underline, after);
            case u'i':
                return ImageOrItalic(after);
            case u's':
                // "/s{12}" sets a font size, "/s" turns strike-out on and "/s0" turns it off.
                return At(after) == u'{' ? WithParam(DirectiveStep::FontSize, after)
                                         : Switch(DirectiveStep::StrikeOut, after);
            case u'c':
                return WithParam(DirectiveStep::Color, after);
            case u'l':
                return WithParam(DirectiveStep::Rule, after);
            case u'f':
                // "/f0" asks for the base font with an empty name. Any other "/f" needs braces, or
                // it stays as text.
                if (At(after) == u'0') return Emit({DirectiveStep::FontName}, after + 1);
                return WithParam(DirectiveStep::FontName, after);
            case u'o':
                return OffsetDirective(after);
            default:
                return false;
        }
    }

    // Returns a null character past the end, so every lookahead stays in bounds.
    QChar At(qsizetype k) const { return k < s_.size() ? s_[k] : QChar(); }

    // "/b", "/b0" and the like.
    bool Switch(DirectiveStep::Kind kind, qsizetype after) {
        DirectiveStep step{kind};
        // "/b0" turns bold off. In "/bold", "/b" turns bold on and "old" remains text.
        if (At(after) == u'0') {
            step.on = false;
            ++after;
        }
        return Emit(step, after);
    }

    // Reads "{param}" or "{param,param2}" at k; the index after "}" or -1 when there is none.
    qsizetype Braces(qsizetype k, QString& param, QString* param2) const {
        if (At(k) != u'{') return -1;
        // The first "}" closes the parameter, so a parameter can never contain "}".
        const qsizetype close = s_.indexOf(u'}', k + 1);
        if (close < 0) return -1;
        param = s_.mid(k + 1, close - k - 1);
        const qsizetype comma = param.indexOf(u',');
        // Only the first comma splits, and only when a second parameter is wanted: "{a,b,c}" gives
        // "a" and "b,c".
        if (param2 && comma >= 0) {
            *param2 = param.mid(comma + 1);
            param.truncate(comma);
        }
        return close + 1;
    }

    bool WithParam(DirectiveStep::Kind kind, qsizetype after) {
        DirectiveStep step{kind};
        const qsizetype next = Braces(after, step.param, nullptr);
        // An unclosed brace fails the directive, so "/c{red" stays as text.
        return next >= 0 && Emit(step, next);
    }

    bool OffsetDirective(qsizetype after) {
        const QChar letter = At(after);
        if (letter != u'w' && letter != u'W' && letter != u'h' && letter != u'H') return false;
        DirectiveStep step{DirectiveStep::Offset};
        step.letter = letter;
        const qsizetype next = Braces(after + 1, step.param, nullptr);
        return next >= 0 && Emit(step, next);
    }

    // "/i" + m, p, d, h, n or s and an image name in braces; with an empty name, or without such a
    // letter, italic.
    bool ImageOrItalic(qsizetype after) {
        const QChar letter = At(after);
        if (QStringLiteral("mpdhns").contains(letter) && !letter.isNull()) {
            DirectiveStep step{DirectiveStep::Image};
            step.letter = letter;
            // Only the fade image "d" reads a second parameter.
            const qsizetype next = Braces(after + 1, step.param, letter == u'd' ? &step.param2 : nullptr);
            if (next >= 0) {
                // "/ip{}" consumes the braces and turns italic on.
                if (step.param.isEmpty()) return Emit({DirectiveStep::Italic}, next);
                return Emit(step, next);
            }
        }
        // Without a valid image form, "/im" is italic on followed by the text "m", and "/i0" is
        // italic off.
        return Switch(DirectiveStep::Italic, after);
    }

    // "/{" up to "/}" taken as it stands; without "/}" the rest of the text.
    bool Literal(qsizetype after) {
        // The literal joins the current run without a flush, so "a/{/b/}c" becomes the single Text
        // step "a/bc".
        qsizetype end = s_.indexOf(QStringLiteral("/}"), after);
        if (end < 0) end = s_.size();
        run_ += s_.mid(after, end - after);
        // An empty literal leaves the line-start state alone, so a following "\r" is still
        // dropped.
        if (end > after) atLineStart_ = false;
        // Skips the closing "/}".
        i_ = end < s_.size() ? end + 2 : end;
        return true;
    }

    bool Emit(DirectiveStep step, qsizetype next) {
        Flush();
        steps_.push_back(std::move(step));
        i_ = next;
        return true;
    }

    void Break() {
        Flush();
        steps_.push_back({DirectiveStep::LineBreak});
        atLineStart_ = true;
    }

    void Flush() {
        if (run_.isEmpty()) return;
        DirectiveStep step{DirectiveStep::Text};
        step.text = std::move(run_);
        // Clearing guarantees the run is empty after the move.
        run_.clear();
        steps_.push_back(std::move(step));
    }

    // Holds a reference, so the text must outlive the parser; `ParseDirectiveText` uses it only
    // within one call.
    const QString& s_;
    qsizetype i_ = 0;
    bool atLineStart_ = true;
    QString run_;
    std::vector<DirectiveStep> steps_;
};

}  // namespace

std::vector<DirectiveStep> ParseDirectiveText(const QString& text) {
    return Parser(text).Run();
}

}  // namespace gridcontrol
