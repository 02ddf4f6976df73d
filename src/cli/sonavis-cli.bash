# Bash completion for sonavis-cli: commands, each command's options, and file names of
# the kinds an option takes.
_sonavis_cli() {
    local cur prev command
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    command=${COMP_WORDS[1]}
    if [[ $COMP_CWORD -eq 1 ]]; then
        COMPREPLY=($(compgen -W "info new convert render play devices plot --help" -- "$cur"))
        return
    fi
    local sound="--effect --freq --volume --rate --bits --channels --carrier --am-carrier --fm-base
                 --fm-offset --program --start-ms --background --bg-volume --seconds --buffers"
    case $prev in
        --program) _filedir snv; return ;;
        --background) _filedir '@(wav|flac|ogg|oga|opus|mp3|aif|aiff)'; return ;;
        -o)
            case $command in
                render) _filedir '@(wav|flac|ogg|opus|mp3)' ;;
                plot) _filedir '@(png|svg)' ;;
                new) _filedir snv ;;
                *) _filedir ;;
            esac
            return ;;
        --effect) COMPREPLY=($(compgen -W "0 1 2 3 4 5" -- "$cur")); return ;;
        --bits) COMPREPLY=($(compgen -W "8 16 24 32" -- "$cur")); return ;;
        --channels) COMPREPLY=($(compgen -W "1 2" -- "$cur")); return ;;
        --freq|--volume|--rate|--carrier|--am-carrier|--fm-base|--fm-offset|--start-ms|--bg-volume|--seconds|\
        --buffers|--quality|--device|--parameter|--size) return ;;
    esac
    local options
    case $command in
        info) options="--json --help" ;;
        new) options="-o --help" ;;
        convert) options="--help" ;;
        render) options="-o --quality $sound --help" ;;
        play) options="--device $sound --help" ;;
        devices) options="--help" ;;
        plot) options="-o --parameter --size --help" ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
    elif [[ $command == info || $command == plot ]]; then
        _filedir snv
    elif [[ $command == convert ]]; then
        _filedir '@(snv|json)'
    fi
}
complete -F _sonavis_cli sonavis-cli
