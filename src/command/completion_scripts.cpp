/*
 * Holds one script template per shell and fills it in. @REQUEST@ becomes the request command name,
 * @FN@ a shell-safe function name and @PROG@ the program name. Each script calls the program back
 * with the words before the cursor and the current word. It reads the last output line as the
 * directive and stops when bit 1 is set. The remaining "name<TAB>description" lines become the
 * shell's candidates.
 */
#include <string>

#include "command/completion.h"

namespace command {
namespace {

// Uses _get_comp_words_by_ref when it is defined, so '=' and ':' stay inside words; otherwise it
// reads COMP_WORDS. A single candidate is reduced to its bare name so that it is inserted. With
// several candidates, each one keeps its description in parentheses.
constexpr const char* kBash = R"SCRIPT(# bash completion for @PROG@
# Candidates come from @PROG@ itself: "@PROG@ @REQUEST@ WORD... CURRENT" prints one
# "name<TAB>description" per line, then ":<directive>" (1 = nothing to complete).

__@FN@_complete() {
    local cur words cword
    if declare -F _get_comp_words_by_ref >/dev/null 2>&1; then
        _get_comp_words_by_ref -n =: cur words cword
    else
        cur=${COMP_WORDS[COMP_CWORD]}
        words=("${COMP_WORDS[@]}")
        cword=$COMP_CWORD
    fi
    COMPREPLY=()

    local out
    out=$("${words[0]}" @REQUEST@ "${words[@]:1:cword-1}" "$cur" 2>/dev/null) || return 0
    local -a lines
    mapfile -t lines <<<"$out"
    local last=$((${#lines[@]} - 1))
    local directive=${lines[last]#:}
    unset "lines[last]"
    (( directive & 1 )) && return 0

    if (( ${#lines[@]} == 1 )); then
        COMPREPLY=("${lines[0]%%$'\t'*}")
        return 0
    fi
    local line
    for line in "${lines[@]}"; do
        [[ -z $line ]] && continue
        if [[ $line == *$'\t'* ]]; then
            COMPREPLY+=("${line%%$'\t'*}  (${line#*$'\t'})")
        else
            COMPREPLY+=("$line")
        fi
    done
}

complete -F __@FN@_complete @PROG@
)SCRIPT";

// Unquotes the typed words before sending them. Names are padded to the longest one so the
// descriptions line up after " -- ". When the file is autoloaded as _PROG, the final block runs
// the function; when it is sourced, the block registers the function with compdef.
constexpr const char* kZsh = R"SCRIPT(#compdef @PROG@
# zsh completion for @PROG@
# Candidates come from @PROG@ itself: "@PROG@ @REQUEST@ WORD... CURRENT" prints one
# "name<TAB>description" per line, then ":<directive>" (1 = nothing to complete).

_@FN@() {
    local out directive line name width=0
    local -a lines names displays
    out=$(${~words[1]} @REQUEST@ "${(@Q)words[2,CURRENT-1]}" "${(Q)words[CURRENT]}" 2>/dev/null) || return 1
    lines=("${(@f)out}")
    directive=${lines[-1]#:}
    lines=("${(@)lines[1,-2]}")
    (( directive & 1 )) && return 1

    for line in "${lines[@]}"; do
        [[ -z $line ]] && continue
        name=${line%%$'\t'*}
        names+=("$name")
        (( ${#name} > width )) && width=${#name}
    done
    (( ${#names} )) || return 1
    for line in "${lines[@]}"; do
        [[ -z $line ]] && continue
        name=${line%%$'\t'*}
        if [[ $line == *$'\t'* ]]; then
            displays+=("${(r:width:)name}  -- ${line#*$'\t'}")
        else
            displays+=("$name")
        fi
    done
    compadd -l -d displays -- "${names[@]}"
}

if [[ ${funcstack[1]} == _@PROG@ ]]; then
    _@FN@ "$@"
else
    compdef _@FN@ @PROG@
fi
)SCRIPT";

// The request is made of the tokens before the cursor, without the program, plus the current
// token. The candidate lines are printed unchanged for fish to use, and -f stops file names from
// being offered.
constexpr const char* kFish = R"SCRIPT(# fish completion for @PROG@
# Candidates come from @PROG@ itself: "@PROG@ @REQUEST@ WORD... CURRENT" prints one
# "name<TAB>description" per line, then ":<directive>" (1 = nothing to complete).

function __@FN@_complete
    set -l tokens (commandline -opc)
    set -l current (commandline -ct)
    set -l program $tokens[1]
    set -e tokens[1]
    set -l out ($program @REQUEST@ $tokens "$current" 2>/dev/null)
    or return
    test (count $out) -gt 0; or return
    set -l directive (string replace ':' '' -- $out[-1])
    set -e out[-1]
    test (math "$directive % 2") -eq 1; and return
    test (count $out) -gt 0; and printf '%s\n' $out
end

complete -c @PROG@ -e
complete -c @PROG@ -f -a '(__@FN@_complete)'
)SCRIPT";

// Keeps only the elements that start before the cursor. A word being typed is among them, so it is
// dropped from $before. An empty current word is sent as a quoted pair so that it still arrives as
// an argument. Each line becomes a CompletionResult, and the name doubles as the description when
// there is none.
constexpr const char* kPowerShell = R"SCRIPT(# powershell completion for @PROG@
# Candidates come from @PROG@ itself: "@PROG@ @REQUEST@ WORD... CURRENT" prints one
# "name<TAB>description" per line, then ":<directive>" (1 = nothing to complete).

Register-ArgumentCompleter -CommandName '@PROG@' -Native -ScriptBlock {
    param($WordToComplete, $CommandAst, $CursorPosition)

    $words = @($CommandAst.CommandElements |
        Where-Object { $_.Extent.StartOffset -lt $CursorPosition } |
        ForEach-Object { $_.ToString() })
    $program = $words[0]
    $before = @()
    if ($words.Count -gt 1) { $before = @($words[1..($words.Count - 1)]) }
    if ($WordToComplete -ne '' -and $before.Count -gt 0) {
        $before = @($before | Select-Object -First ($before.Count - 1))
    }
    # An empty argument would be dropped on its way to a native program.
    $current = if ($WordToComplete -eq '') { '""' } else { $WordToComplete }

    $out = @(& $program '@REQUEST@' @before $current 2>$null)
    if ($out.Count -eq 0) { return }
    $directive = [int]($out[-1].TrimStart(':'))
    if ($directive -band 1) { return }
    if ($out.Count -lt 2) { return }

    foreach ($line in $out[0..($out.Count - 2)]) {
        $name, $description = $line -split "`t", 2
        if (-not $description) { $description = $name }
        [System.Management.Automation.CompletionResult]::new(
            $name, $name, 'ParameterValue', $description)
    }
}
)SCRIPT";

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// A shell function name made of the program's name.
std::string FunctionName(const std::string& program) {
  std::string name;
  for (const char c : program) {
    const bool word_char =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    // Only ASCII letters and digits are kept, so "my-tool.v2" becomes "my_tool_v2".
    name += word_char ? c : '_';
  }
  return name;
}

}  // namespace

std::string CompletionScript(const std::string& shell, const std::string& program,
                             bool descriptions) {
  std::string script = shell == "bash"   ? kBash
                       : shell == "zsh"  ? kZsh
                       : shell == "fish" ? kFish
                                         : kPowerShell;
  ReplaceAll(script, "@REQUEST@", descriptions ? kCompleteRequest : kCompleteRequestNoDesc);
  ReplaceAll(script, "@FN@", FunctionName(program));
  ReplaceAll(script, "@PROG@", program);
  return script;
}

}  // namespace command
